#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/command.h"
#include "platform/instance_guard.h"

namespace tavimora {

// What the command line asked for, or why it is not understood (a line for a person).
struct ParsedArguments {
  std::optional<Command> command;
  std::string error;
};

// The arguments after the program's name. One option at most: --level N (a whole number
// from 0 to 100, also as --level=N), --on, --off, --toggle, --status, --help or --version.
ParsedArguments ParseArguments(std::span<const std::string_view> arguments);

// What a start prints and the status it ends with, when it ends without running the program.
struct CommandOutcome {
  int status = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

// Exit statuses beyond 0 for success.
inline constexpr int kFailedStatus = 1;       // the running instance did not act on the command
inline constexpr int kBadArgumentStatus = 2;  // the command line is not understood
inline constexpr int kNotRunningStatus = 3;   // --status, and no instance runs
inline constexpr int kNoAnswerStatus = 4;     // the running instance did not answer in time

// The outcome of a command line that needs no instance (--help, --version, a bad argument);
// nothing for one that starts the program or goes to the running instance.
std::optional<CommandOutcome> OutcomeWithoutInstance(const ParsedArguments& parsed);

// The usage, as --help prints it.
std::string UsageText();

// --- The request a later start hands to the running instance, and its answer ---

// The bounds of a request and its answer, kMaxRequestBytes and kMaxAnswerBytes, are the
// instance channel's own (platform/instance_guard.h).

// The request of a start without options: bring the full panel forward.
inline constexpr std::string_view kShowPanelRequest = "show";

// The request for a command that goes to the running instance (kShowPanel to kStatus): one
// line of text, "show", "level 60", "on", "off", "toggle" or "status", without its line end.
std::string RequestText(const Command& command);

// The command of a request line as RequestText writes it; nothing for anything else (the
// line comes from another process: only these exact forms are read).
std::optional<Command> ParseRequest(std::string_view line);

// The running instance's answer: "ok" and the command's output lines, or "refused" when it
// could not act yet (its start-up not over), or when the request was not understood.
std::string AcceptedAnswer(std::string_view output);
inline constexpr std::string_view kRefusedAnswer = "refused\n";

// What the sender makes of what came of its request. Only nobody listening means that no
// instance runs; one that took the request and did not answer in time is alive but slow, and
// that is said as such. A start without options ends with 0 and says nothing, whatever came.
CommandOutcome OutcomeOfAnswer(const Command& command, const RequestReply& reply);

// --status when no instance runs.
CommandOutcome NotRunningOutcome();

}  // namespace tavimora
