/*
 * Turns the arguments of a start into one Command, gives the outcome of starts that need no
 * running instance, and writes and reads the one-line requests and answers between instances. The
 * kCommandWords table is walked by ParseOne, RequestText and ParseRequest, so an option and its
 * request word stay paired. The level is handled apart because it carries a value, and ReadLevel
 * reads it for both the option and the request. OutcomeOfAnswer turns what came of a request into
 * an exit status and text.
 */
#include "app/command_line.h"

#include <array>
#include <charconv>
#include <utility>

#include "online/log_text.h"
#include "online/program_version.h"

namespace tavimora {
namespace {

// Each command without a value: its option (none for a start without one), and its word in a
// request between instances (none for what the starting instance answers itself).
struct CommandWords {
  CommandKind kind;
  std::string_view option;
  std::string_view request;
};
// An empty option keeps kShowPanel out of ParseOne. An empty request keeps --help and --version
// out of ParseRequest, and RequestText gives them an empty line.
constexpr std::array<CommandWords, 7> kCommandWords = {{
    {CommandKind::kShowPanel, {}, kShowPanelRequest},
    {CommandKind::kOn, "--on", "on"},
    {CommandKind::kOff, "--off", "off"},
    {CommandKind::kToggle, "--toggle", "toggle"},
    {CommandKind::kStatus, "--status", "status"},
    {CommandKind::kHelp, "--help", {}},
    {CommandKind::kVersion, "--version", {}},
}};
constexpr std::string_view kLevelWord = "level ";

// A whole number from 0 to 100 in plain decimal digits, nothing before or after.
std::optional<int> ReadLevel(std::string_view text) {
  // At most three characters, so "0100" is refused before parsing, while "007" passes as 7. The
  // checks after from_chars refuse "-0", which parses to 0, and "101", which is over 100.
  if (text.empty() || text.size() > 3) return std::nullopt;
  int level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc() || end != text.data() + text.size() || text[0] == '-' ||
      text[0] == '+' || level > 100) {
    return std::nullopt;
  }
  return level;
}

// The argument as it may be shown on a terminal: it is the user's own, but a script may pass
// anything.
std::string Quoted(std::string_view argument) {
  return "“" + LoggableText(argument, 64) + "”";
}

ParsedArguments Error(std::string text) {
  return {std::nullopt, "tavimora：" + std::move(text)};
}

ParsedArguments ParseOne(std::span<const std::string_view> arguments) {
  const std::string_view option = arguments[0];
  for (const CommandWords& words : kCommandWords) {
    if (words.option.empty() || option != words.option) continue;
    // A plain option must stand alone: "--on --off" is an error, not the first of the two.
    if (arguments.size() > 1) return Error("一次只能给一个选项。");
    return {Command{words.kind, 0}, {}};
  }
  std::optional<std::string_view> value;
  std::size_t used = 1;
  if (option == "--level") {
    if (arguments.size() < 2) return Error("--level 后面需要一个 0 到 100 的整数。");
    value = arguments[1];
    used = 2;
  } else if (option.starts_with("--level=")) {
    // Eight characters are "--level=". "--level=" with nothing after it leaves an empty value,
    // which ReadLevel refuses.
    value = option.substr(8);
  } else {
    return Error("无法识别的参数" + Quoted(option) + "。");
  }
  const std::optional<int> level = ReadLevel(*value);
  if (!level) return Error(Quoted(*value) + "不是 0 到 100 的整数。");
  // This is checked after the value, so "--level x --on" reports the bad value first. "--level 5
  // --on" uses 2 of its 3 arguments and is refused here.
  if (arguments.size() > used) return Error("一次只能给一个选项。");
  return {Command{CommandKind::kLevel, *level}, {}};
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> arguments) {
  // No arguments means a plain start: kShowPanel with level 0.
  if (arguments.empty()) return {Command{}, {}};
  return ParseOne(arguments);
}

std::string UsageText() {
  return "用法：tavimora [选项]\n"
         "不带选项时启动 Tavimora；它已在运行时，打开它的完整面板。\n"
         "  --level N   把过滤强度设为 N（0 到 100 的整数）并保存\n"
         "  --on        打开过滤\n"
         "  --off       关闭过滤\n"
         "  --toggle    打开或关闭过滤\n"
         "  --status    显示过滤强度和过滤是否开启（level=N、filter=on 或 off）\n"
         "  --help      显示本说明\n"
         "  --version   显示版本\n"
         "Tavimora 没有在运行时，--status 以状态 3 结束，其他选项先启动它。"
         "Tavimora 在运行但没有及时回应时，以状态 4 结束。"
         "参数有误时以状态 2 结束，什么也不改变。\n";
}

std::optional<CommandOutcome> OutcomeWithoutInstance(const ParsedArguments& parsed) {
  // A command line that is not understood gets status 2, with its error line followed by the usage
  // on standard error.
  if (!parsed.command)
    return CommandOutcome{kBadArgumentStatus, {}, parsed.error + "\n" + UsageText()};
  switch (parsed.command->kind) {
    case CommandKind::kHelp:
      return CommandOutcome{0, UsageText(), {}};
    case CommandKind::kVersion:
      return CommandOutcome{0, std::string("Tavimora ") + kProgramVersion + "\n", {}};
    default:
      return std::nullopt;
  }
}

std::string RequestText(const Command& command) {
  if (command.kind == CommandKind::kLevel) {
    return std::string(kLevelWord) + std::to_string(command.level);
  }
  for (const CommandWords& words : kCommandWords) {
    if (words.kind == command.kind) return std::string(words.request);
  }
  return {};
}

std::optional<Command> ParseRequest(std::string_view line) {
  if (line.size() > kMaxRequestBytes) return std::nullopt;
  for (const CommandWords& words : kCommandWords) {
    if (!words.request.empty() && line == words.request) return Command{words.kind, 0};
  }
  if (!line.starts_with(kLevelWord)) return std::nullopt;
  const std::optional<int> level = ReadLevel(line.substr(kLevelWord.size()));
  if (!level) return std::nullopt;
  const Command command{CommandKind::kLevel, *level};
  // Only the one way of writing it ("level 5", never "level 05").
  if (RequestText(command) != line) return std::nullopt;
  return command;
}

std::string AcceptedAnswer(std::string_view output) {
  return "ok\n" + std::string(output);
}

CommandOutcome OutcomeOfAnswer(const Command& command, const RequestReply& reply) {
  // A plain start ends quietly whatever came of it: the panel is there, or nothing could be.
  if (command.kind == CommandKind::kShowPanel) return {};
  // The same text and status 4 serve a request that got no answer in time and any command other
  // than --status that found nobody listening.
  const CommandOutcome no_answer{kNoAnswerStatus, {}, "Tavimora 没有回应，命令没有执行。\n"};
  switch (reply.fate) {
    case RequestReply::Fate::kNobodyListening:
      return command.kind == CommandKind::kStatus ? NotRunningOutcome() : no_answer;
    case RequestReply::Fate::kNoAnswer:
      return no_answer;
    case RequestReply::Fate::kAnswered:
      break;
  }
  // Only the "ok\n" prefix is taken off, and the rest is printed as output. Any other answer,
  // kRefusedAnswer included, ends with status 1.
  if (reply.answer.starts_with("ok\n")) return {0, reply.answer.substr(3), {}};
  return {kFailedStatus, {}, "Tavimora 还没有准备好，命令没有执行，请稍后再试。\n"};
}

CommandOutcome NotRunningOutcome() {
  return {kNotRunningStatus, "Tavimora 没有在运行。\n", {}};
}

}  // namespace tavimora
