/*
 * Tests the command-line parser, the outcome of a start that needs no running instance, the
 * request lines passed between two starts, and how a sender turns the first instance's reply into
 * a status and output. A parsed result carries either a command or an error text;
 * OutcomeWithoutInstance takes that parsed result, and OutcomeOfAnswer maps a command together
 * with its reply.
 */
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tavimora {
namespace {

using testing::HasSubstr;

// Lets each case pass its arguments as a braced list of string views.
ParsedArguments Parse(const std::vector<std::string_view>& arguments) {
  return ParseArguments(arguments);
}

TEST(CommandLine, EachOptionNamesItsCommand) {
  const struct {
    std::vector<std::string_view> arguments;
    Command command;
  } cases[] = {
      {{}, {CommandKind::kShowPanel}},
      {{"--level", "60"}, {CommandKind::kLevel, 60}},
      {{"--level=60"}, {CommandKind::kLevel, 60}},
      {{"--level", "0"}, {CommandKind::kLevel, 0}},
      {{"--level", "100"}, {CommandKind::kLevel, 100}},
      {{"--level", "007"}, {CommandKind::kLevel, 7}},
      {{"--on"}, {CommandKind::kOn}},
      {{"--off"}, {CommandKind::kOff}},
      {{"--toggle"}, {CommandKind::kToggle}},
      {{"--status"}, {CommandKind::kStatus}},
      {{"--help"}, {CommandKind::kHelp}},
      {{"--version"}, {CommandKind::kVersion}},
  };
  for (const auto& c : cases) {
    const ParsedArguments parsed = Parse(c.arguments);
    // A failed parse leaves the command empty; its error text is printed with the assertion.
    ASSERT_TRUE(parsed.command) << parsed.error;
    EXPECT_EQ(*parsed.command, c.command);
    EXPECT_EQ(parsed.error, "");
  }
}

// A command line that is not understood prints why and the usage, ends with 2, and needs no
// instance: nothing reaches the running program.
TEST(CommandLine, BadArgumentsEndWithTheUsageAndStatus2) {
  const struct {
    std::vector<std::string_view> arguments;
    const char* why;
  } cases[] = {
      {{"--level", "140"}, "“140”不是 0 到 100 的整数。"},
      {{"--level", "101"}, "“101”不是 0 到 100 的整数。"},
      {{"--level", "-1"}, "“-1”不是 0 到 100 的整数。"},
      {{"--level", "+5"}, "“+5”不是 0 到 100 的整数。"},
      {{"--level", "x"}, "“x”不是 0 到 100 的整数。"},
      {{"--level", "5x"}, "“5x”不是 0 到 100 的整数。"},
      {{"--level", ""}, "“”不是 0 到 100 的整数。"},
      {{"--level", "1000"}, "“1000”不是 0 到 100 的整数。"},
      {{"--level", " 5"}, "“ 5”不是 0 到 100 的整数。"},
      {{"--level=abc"}, "“abc”不是 0 到 100 的整数。"},
      {{"--level"}, "--level 后面需要一个 0 到 100 的整数。"},
      {{"--levels"}, "无法识别的参数“--levels”。"},
      {{"--bright"}, "无法识别的参数“--bright”。"},
      {{"-h"}, "无法识别的参数“-h”。"},
      {{"on"}, "无法识别的参数“on”。"},
      {{"show"}, "无法识别的参数“show”。"},
      {{""}, "无法识别的参数“”。"},
      {{"--ON"}, "无法识别的参数“--ON”。"},
      {{"\x1b[2J"}, "无法识别的参数“\\x1B[2J”。"},  // a terminal's control is not obeyed
      {{"--on", "--off"}, "一次只能给一个选项。"},
      {{"--level", "5", "--on"}, "一次只能给一个选项。"},
      {{"--level=5", "6"}, "一次只能给一个选项。"},
      {{"--status", "now"}, "一次只能给一个选项。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ParsedArguments parsed = Parse(c.arguments);
    EXPECT_FALSE(parsed.command);
    // Even a bad parse yields an outcome here, so no request is sent for it.
    const auto outcome = OutcomeWithoutInstance(parsed);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->status, 2);
    EXPECT_EQ(outcome->out, "");
    // The error output is the program's prefix, the reason, a newline and then the full usage
    // text.
    EXPECT_EQ(outcome->err, std::string("tavimora：") + c.why + "\n" + UsageText());
  }
}

TEST(CommandLine, HelpAndVersionNeedNoInstance) {
  const auto help = OutcomeWithoutInstance(Parse({"--help"}));
  ASSERT_TRUE(help);
  EXPECT_EQ(help->status, 0);
  EXPECT_EQ(help->out, UsageText());
  // The help text must name every option, including the level's argument placeholder.
  for (const char* option :
       {"--level N", "--on", "--off", "--toggle", "--status", "--help", "--version"}) {
    EXPECT_THAT(help->out, HasSubstr(option));
  }
  const auto version = OutcomeWithoutInstance(Parse({"--version"}));
  ASSERT_TRUE(version);
  EXPECT_EQ(version->status, 0);
  EXPECT_EQ(version->out, "Tavimora 2.0\n");
  // Commands that act on the filter, and status, give no outcome here: they go to an instance.
  for (const auto& arguments : std::vector<std::vector<std::string_view>>{
           {}, {"--level", "3"}, {"--on"}, {"--off"}, {"--toggle"}, {"--status"}}) {
    EXPECT_FALSE(OutcomeWithoutInstance(Parse(arguments)));
  }
}

// The requests between two starts: exactly the lines one start writes, nothing else, since
// the bytes come from another process.
TEST(CommandRequest, OnlyTheLinesAStartWritesAreRead) {
  const struct {
    Command command;
    const char* line;
  } written[] = {
      {{CommandKind::kShowPanel}, "show"},
      {{CommandKind::kLevel, 0}, "level 0"},
      {{CommandKind::kLevel, 60}, "level 60"},
      {{CommandKind::kLevel, 100}, "level 100"},
      {{CommandKind::kOn}, "on"},
      {{CommandKind::kOff}, "off"},
      {{CommandKind::kToggle}, "toggle"},
      {{CommandKind::kStatus}, "status"},
  };
  // Each command's written line must parse back to the same command, so both ends agree.
  for (const auto& w : written) {
    EXPECT_EQ(RequestText(w.command), w.line);
    EXPECT_EQ(ParseRequest(w.line), w.command) << w.line;
  }
  // Only the exact written form is read: no trailing, leading or doubled spaces, leading zeros,
  // other letter cases, line endings, other number notations, or names of options that never reach
  // the instance.
  const std::string_view refused[] = {
      "",         "level",    "level ",  "level 101", "level 05",  "level -1",   "level 5 ",
      " level 5", "level  5", "Level 5", "on\r",      "ON",        "onn",        "on off",
      "show ",    "help",     "version", "level 5\n", "level 1e2", "level 0x10",
  };
  for (std::string_view line : refused) EXPECT_FALSE(ParseRequest(line)) << line;
  // An overlong line and one with an embedded NUL are refused too; the NUL case keeps its length
  // of three by building the string with an explicit size.
  EXPECT_FALSE(ParseRequest(std::string(1000, 'a')));
  EXPECT_FALSE(ParseRequest(std::string("on\0", 3)));
}

TEST(CommandRequest, TheAnswerDecidesWhatTheSenderPrintsAndHowItEnds) {
  const Command level{CommandKind::kLevel, 60};
  const Command status{CommandKind::kStatus};
  using Fate = RequestReply::Fate;
  // Builds a reply the first instance did answer, carrying its raw text.
  const auto answered = [](std::string answer) {
    return RequestReply{Fate::kAnswered, std::move(answer)};
  };
  const RequestReply nobody{Fate::kNobodyListening, {}};
  const RequestReply silent{Fate::kNoAnswer, {}};
  const std::string no_answer = "Tavimora 没有回应，命令没有执行。\n";
  // An answer of ok and a newline exits 0 and prints what follows; any other answered text counts
  // as not ready with status 1; no listener gives 4, or 3 for status; a listener that never
  // answers gives 4.
  const struct {
    const char* name;
    Command command;
    RequestReply reply;
    CommandOutcome outcome;
  } cases[] = {
      {"done", level, answered("ok\n"), {0, "", ""}},
      {"status lines",
       status,
       answered("ok\nlevel=40\nfilter=on\n"),
       {0, "level=40\nfilter=on\n", ""}},
      {"refused",
       level,
       answered("refused\n"),
       {1, "", "Tavimora 还没有准备好，命令没有执行，请稍后再试。\n"}},
      {"garbled",
       level,
       answered("k\n"),
       {1, "", "Tavimora 还没有准备好，命令没有执行，请稍后再试。\n"}},
      {"nobody listening", level, nobody, {4, "", no_answer}},
      {"nobody listening to --status", status, nobody, {3, "Tavimora 没有在运行。\n", ""}},
      // Taken and not answered in time: alive but slow, never "not running".
      {"no answer", level, silent, {4, "", no_answer}},
      {"no answer to --status", status, silent, {4, "", no_answer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each outcome field is compared on its own so a failure names the differing field.
    const CommandOutcome outcome = OutcomeOfAnswer(c.command, c.reply);
    EXPECT_EQ(outcome.status, c.outcome.status);
    EXPECT_EQ(outcome.out, c.outcome.out);
    EXPECT_EQ(outcome.err, c.outcome.err);
  }
}

}  // namespace
}  // namespace tavimora
