// Reading scripts: words and quotes, comments, and the argument checks of every command.
#include <gtest/gtest.h>

#include "platform/headless/ScriptCommands.h"
#include "platform/headless/ScriptParser.h"

namespace sw::headless {
namespace {

// A line that fails to tokenize is recorded without stopping the test, and the words gathered so
// far still come back, so the caller's comparison reports as well.
std::vector<Token> words(std::string_view line) {
  std::vector<Token> out;
  std::string error;
  EXPECT_TRUE(tokenizeLine(line, out, error)) << line << ": " << error;
  return out;
}

// These two build expected tokens and differ only in the second member, the quoted flag: w for a
// bare word, q for one written in quotes. The text is what remains after quotes and escapes are
// resolved.
Token w(std::string t) { return Token{std::move(t), false}; }
Token q(std::string t) { return Token{std::move(t), true}; }

TEST(ScriptTokenizer, SplitsWordsQuotesAndComments) {
  struct Case {
    const char* line;
    std::vector<Token> expected;
  };
  // A "#" opens a comment only where a word could start: "tap Panel # a note" loses its tail,
  // while "Panel#2" stays one word and a "#" inside quotes is plain text. The trailing "\r" counts
  // as space, so a line from a CRLF file gives the same words. An empty pair of quotes still
  // yields a token, whereas an empty line yields none.
  const Case cases[] = {
      {"tap Panel", {w("tap"), w("Panel")}},
      {"  tap\t Panel  ", {w("tap"), w("Panel")}},
      {"tap \"Play Button\"", {w("tap"), q("Play Button")}},
      {"type \"say \\\"hi\\\" \\\\ now\"", {w("type"), q("say \"hi\" \\ now")}},
      {"type \"ab\\b\\n\\t\"", {w("type"), q("ab\b\n\t")}},
      {"pref Name \"\"", {w("pref"), w("Name"), q("")}},
      {"# only a comment", {}},
      {"", {}},
      {"tap Panel # a note", {w("tap"), w("Panel")}},
      {"tap Panel#2", {w("tap"), w("Panel#2")}},
      {"type \"a # not a comment\"", {w("type"), q("a # not a comment")}},
      {"tap Panel\r", {w("tap"), w("Panel")}},
      {"dump KiteMenu/3", {w("dump"), w("KiteMenu/3")}},
  };
  for (const Case& c : cases) EXPECT_EQ(words(c.line), c.expected) << c.line;
}

TEST(ScriptTokenizer, RefusesBrokenQuotes) {
  // In order: a quote never closed, an escape that is not known (\q), text directly after a
  // closing quote, and a backslash as the last character with nothing left to escape.
  const char* bad[] = {"tap \"Play Button", "type \"a\\qb\"", "tap \"Play\"Button", "type \"ends in escape\\"};
  for (const char* line : bad) {
    std::vector<Token> out;
    std::string error;
    EXPECT_FALSE(tokenizeLine(line, out, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

TEST(ScriptTokenizer, RestKeepsInnerSpacesAndCutsComments) {
  // The rest is cut from the raw line, not joined from tokens, which would turn the two spaces
  // between "Anna" and "Lee" into one. Only the spaces at its ends and before the comment go.
  EXPECT_EQ(restAfterWord("type Anna  Lee   # her name"), "Anna  Lee");
  EXPECT_EQ(restAfterWord("  type   x"), "x");
  // The quotes stay in the result, and the "#" between them does not end it; the one after the
  // closing quote does.
  EXPECT_EQ(restAfterWord("type \"a # b\" # c"), "\"a # b\"");
  EXPECT_EQ(restAfterWord("back"), "");
}

TEST(ScriptValues, LiteralsAndNumbers) {
  // Quoting decides the type: "12" in quotes is text, the bare word is a number.
  EXPECT_EQ(parseLiteral(q("12")), nlohmann::json("12"));
  EXPECT_EQ(parseLiteral(w("12")), nlohmann::json(12));
  // nlohmann compares integers and floats by value, so the equality above would also hold for
  // 12.0; the stored type needs its own check.
  EXPECT_TRUE(parseLiteral(w("12"))->is_number_integer());
  EXPECT_EQ(parseLiteral(w("-3")), nlohmann::json(-3));
  EXPECT_EQ(parseLiteral(w("+3")), nlohmann::json(3));
  EXPECT_EQ(parseLiteral(w("2.5")), nlohmann::json(2.5));
  EXPECT_TRUE(parseLiteral(w("1e2"))->is_number_float());
  EXPECT_EQ(parseLiteral(w("true")), nlohmann::json(true));
  EXPECT_EQ(parseLiteral(w("false")), nlohmann::json(false));
  EXPECT_EQ(parseLiteral(w("null")), nlohmann::json(nullptr));
  // "nan", "inf" and "0x10" are forms that strtod takes as numbers, yet they are refused here. One
  // leading plus is fine, as "+3" shows, but "+-3" is not.
  for (const char* bad : {"yes", "12abc", "nan", "inf", "+-3", "0x10", ""})
    EXPECT_FALSE(parseLiteral(w(bad))) << bad;

  EXPECT_EQ(parseInt("42"), 42);
  EXPECT_EQ(parseInt("-7"), -7);
  // Above 2147483647, the largest 32-bit int, so the result is empty and not a wrapped number.
  EXPECT_FALSE(parseInt("3000000000"));
  EXPECT_FALSE(parseInt("1.5"));
  EXPECT_FALSE(parseInt(""));
  EXPECT_EQ(parseNumber("-0.25"), -0.25);
  // Too large for a double: refused, not turned into infinity.
  EXPECT_FALSE(parseNumber("1e999"));
  EXPECT_FALSE(parseNumber("1,5"));
}

TEST(ScriptParser, ReadsEveryStandardCommand) {
  // The text opens with a UTF-8 byte order mark, which has to be skipped for the "#" after it to
  // start a comment. The first two lines end in CRLF and the others in LF.
  const char* text =
      "\xEF\xBB\xBF# a walkthrough\r\n"
      "scene MainMenu\r\n"
      "scene 3\n"
      "\n"
      "wait 1.5\n"
      "frames 10\n"
      "tap \"Play Button\"\n"
      "drag Tool to Zone\n"
      "drag Tool to Zone frames 5\n"
      "rub Cotton over Wound\n"
      "rub Cotton over Wound frames 40\n"
      "down 1.5 -2\n"
      "move 2 -2\n"
      "up\n"
      "back\n"
      "type Anna Lee\n"
      "type \"Anna\"\n"
      "pref LevelAchieved 3\n"
      "pref Saved_Name \"Anna\"\n"
      "session characterID 1\n"
      "session NurseRoom_Flag true\n"
      "remote EnableCustomCp true\n"
      "remote Ad_Scene_Menu null\n"
      "online\n"
      "offline\n"
      "dump KiteMenu/3\n"
      "dump @AdDirector\n"
      "prefs\n"
      "call MainScript StartMission 4\n"
      "call SceneBox Play\n";
  ParseError err;
  const auto script = parseScript(text, "walk.txt", ScriptCommands::standard(), err);
  ASSERT_TRUE(script) << err.line << ": " << err.message;
  // Thirty lines less the comment and the blank one. The indexes below count commands, while the
  // line member counts lines of the text.
  ASSERT_EQ(script->commands.size(), 28u);
  EXPECT_EQ(script->commands[0].word, "scene");
  EXPECT_EQ(script->commands[0].line, 2);  // the comment line counts
  EXPECT_EQ(script->commands[2].line, 5);  // so does the blank one
  // For an unquoted text the command keeps the raw rest of the line beside its split arguments, so
  // "Anna Lee" needs no quotes.
  EXPECT_EQ(script->commands[13].rest, "Anna Lee");
  EXPECT_EQ(script->commands[4].args[0], q("Play Button"));
  EXPECT_EQ(script->commands.back().source, "call SceneBox Play");
}

TEST(ScriptParser, RefusesBadLinesNamingTheLine) {
  struct Case {
    const char* line;
    const char* why;  // part of the message
  };
  // The huge numbers test that the range is checked before any narrowing: 4294967297 is 2^32 + 1
  // and would become a valid 1 in 32 bits, and 1e308 still fits a double but is far over 3600. A
  // whole number with too many digits even for 64 bits is reported as too large, not as no number.
  const Case cases[] = {
      {"tapp Panel", "unknown command \"tapp\""},
      {"\"tap\" Panel", "not quoted"},
      {"scene", "takes 1 argument"},
      {"scene A B", "takes 1 argument"},
      {"wait", "takes 1 argument"},
      {"wait soon", "not a number of seconds"},
      {"wait -1", "negative"},
      {"wait 4000", "at most 3600 seconds"},
      {"wait 1e308", "\"1e308\": at most 3600 seconds"},
      {"frames 99999999999999999999", "\"99999999999999999999\": at most"},
      {"down 1e300 0", "\"1e300\" is outside -1000000..1000000"},
      {"move 0 -3e38", "\"-3e38\" is outside"},
      {"drag A to B frames 4294967297", "at most"},
      {"wait \"2\"", "not a number"},
      {"frames 1.5", "not a whole number"},
      {"frames -2", "at least 0"},
      {"frames 300000", "at most"},
      {"tap", "takes 1 argument"},
      {"tap A B", "takes 1 argument"},
      {"drag A B", "takes two targets"},
      {"drag A onto B", "must be \"to\""},
      {"drag A to B steps 5", "must be \"frames\""},
      {"drag A to B frames 0", "at least 1"},
      {"drag A to B frames", "takes two targets"},
      {"rub A to B", "must be \"over\""},
      {"rub A over B frames x", "not a whole number"},
      {"down 1", "takes 2 arguments"},
      {"down 1 x", "not a number"},
      {"move", "takes 2 arguments"},
      {"up now", "takes no arguments"},
      {"back 2", "takes no arguments"},
      {"type", "needs the text"},
      {"type \"a\" b", "only word"},
      {"pref Level", "takes 2 arguments"},
      {"pref Level three", "neither"},
      {"pref Level 2.5", "neither"},
      {"pref Level 3000000000", "neither"},
      {"pref \"\" 1", "key is empty"},
      {"session characterID one", "is not a value"},
      {"remote Key", "takes 2 arguments"},
      {"online now", "takes no arguments"},
      {"dump", "takes 1 argument"},
      {"prefs all", "takes no arguments"},
      {"call Panel", "takes a target, a method"},
      {"call Panel Go A B", "takes a target, a method"},
      {"tap \"open", "not closed"},
  };
  for (const Case& c : cases) {
    ParseError err;
    const std::string text = std::string("frames 1\n# fine so far\n") + c.line + "\nframes 1\n";
    const auto script = parseScript(text, "s.txt", ScriptCommands::standard(), err);
    EXPECT_FALSE(script) << c.line;
    EXPECT_EQ(err.line, 3) << c.line;
    EXPECT_NE(err.message.find(c.why), std::string::npos) << c.line << " -> " << err.message;
  }
}

TEST(ScriptCommandTable, ModulesAddCommandsButCannotTakeAWord) {
  // A table of its own, so that the additions below do not reach the standard one that the other
  // tests parse with.
  ScriptCommands table = ScriptCommands::standard();
  // A word already in the table is refused even with a handler supplied; an entry with neither
  // check nor handler is refused too.
  EXPECT_FALSE(table.add("tap", {"tap X", nullptr, [](ScriptRunner&, const Command&) {}}));
  EXPECT_FALSE(table.add("nothing", {"nothing", nullptr, nullptr}));
  // The check gets the arguments without the command word, so "ads fill banner" passes with two.
  // An empty string means accepted; other text becomes the middle of the message, between the word
  // and the usage.
  EXPECT_TRUE(table.add("ads", {"ads fill KIND",
                                [](const std::vector<Token>& a) { return a.size() == 2 ? "" : "needs two words"; },
                                [](ScriptRunner&, const Command&) {}}));
  ParseError err;
  EXPECT_TRUE(parseScript("ads fill banner\n", "s", table, err));
  EXPECT_FALSE(parseScript("ads fill\n", "s", table, err));
  EXPECT_NE(err.message.find("ads: needs two words (usage: ads fill KIND)"), std::string::npos) << err.message;
  // The standard table is untouched by what one table adds.
  EXPECT_FALSE(parseScript("ads fill banner\n", "s", ScriptCommands::standard(), err));
}

// Every editor's line end is one: a CR-only file must not read as one long comment.
TEST(ScriptParser, EveryLineEndEndsALine) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"LF", "# start\nframes 1\nframes 2\n\nframes 3"},
      {"CRLF", "# start\r\nframes 1\r\nframes 2\r\n\r\nframes 3\r\n"},
      {"CR", "# start\rframes 1\rframes 2\r\rframes 3\r"},
      {"mixed", "# start\rframes 1\r\nframes 2\n\rframes 3"},
  };
  for (const Case& c : cases) {
    ParseError err;
    const auto script = parseScript(c.text, "s.txt", ScriptCommands::standard(), err);
    ASSERT_TRUE(script) << c.name << ": " << err.message;
    ASSERT_EQ(script->commands.size(), 3u) << c.name;
    EXPECT_EQ(script->commands[0].line, 2) << c.name;
    EXPECT_EQ(script->commands[2].line, 5) << c.name;
    // The source text must carry no leftover "\r", whether or not a line end follows the last
    // line.
    EXPECT_EQ(script->commands[2].source, "frames 3") << c.name;
  }
  ParseError err;
  EXPECT_FALSE(parseScript("frames 1\rbogus 2\r", "s.txt", ScriptCommands::standard(), err));
  EXPECT_EQ(err.line, 2);
}

// A recording is refused without its closing line (a crash or a full disk cut it); a script
// that is no recording needs none.
TEST(ScriptParser, ARecordingWithoutItsClosingLineIsCutOff) {
  // Four lines, header included, each with its line end; the cases below differ in what follows or
  // precedes them.
  const std::string head = std::string(kRecordingHeader) + "\npref \"Mouth\" 1\nscene \"MainMenu\"\nframes 60\n";
  struct Case {
    const char* name;
    std::string text;
    bool ok;
  };
  // Only blank lines may follow the closing line; a command after it makes the recording count as
  // cut off. The header matters only at the start of the text: with "frames 1" before it, the same
  // content is an ordinary script and needs no closing line.
  const Case cases[] = {
      {"whole", head + std::string(kRecordingEnd) + "\n", true},
      {"whole, blank lines after", head + std::string(kRecordingEnd) + "\n\n  \n", true},
      {"cut at a line end", head, false},
      {"cut inside the closing line", head + "# end of the rec", false},
      {"closing line before the end", head + std::string(kRecordingEnd) + "\nframes 1\n", false},
      {"a script", "scene \"MainMenu\"\nframes 60\n", true},
      {"a script quoting the header later", "frames 1\n" + head, true},
  };
  for (const Case& c : cases) {
    ParseError err;
    const auto script = parseScript(c.text, "r.txt", ScriptCommands::standard(), err);
    EXPECT_EQ(script.has_value(), c.ok) << c.name << ": " << err.message;
    if (!c.ok) {
      EXPECT_NE(err.message.find("the recording is cut off"), std::string::npos) << c.name << ": " << err.message;
    }
  }
  ParseError err;
  ASSERT_FALSE(parseScript(head, "r.txt", ScriptCommands::standard(), err));
  // The line end after "frames 60" does not open a fifth line, so the error points at that
  // command.
  EXPECT_EQ(err.line, 4) << "the last line there is";
}

// A 1 MB word is quoted by its first 200 characters, whichever check refuses it.
TEST(ScriptParser, AMessageQuotesAtMostTheStartOfALongWord) {
  const std::string huge(1 << 20, 'x');
  // One line for each place that quotes a word: the unknown command, the whole number check, the
  // session value and the pref value.
  for (const std::string& line : {huge, "frames " + huge, "session characterID " + huge, "pref Level " + huge}) {
    ParseError err;
    EXPECT_FALSE(parseScript(line + "\n", "s.txt", ScriptCommands::standard(), err)) << line.substr(0, 30);
    // The bound leaves room for the shortened word and the wording around it, and would be broken
    // at once if the full 1048576 characters got in.
    EXPECT_LT(err.message.size(), 700u) << err.message.substr(0, 300);
    EXPECT_NE(err.message.find(std::string(kQuotedWordChars, 'x') + "..."), std::string::npos) << err.message.substr(0, 300);
  }
  EXPECT_EQ(quotedWord("short"), "short");
  // A word of exactly the limit comes back whole, without the dots that mark a cut.
  EXPECT_EQ(quotedWord(std::string(kQuotedWordChars, 'y')), std::string(kQuotedWordChars, 'y'));
}

}  // namespace
}  // namespace sw::headless
