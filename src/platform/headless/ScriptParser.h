#pragma once
// Reading a test script: one command a line, words separated by spaces, "double quotes" for
// words with spaces or for text values, `#` at the start of a word begins a comment.
// A line ends at LF, CRLF or a lone CR. The whole script is read and checked before anything
// runs, so a typo on line 80 is reported before a long run, not after it.
//
// A window recording starts with kRecordingHeader and ends with kRecordingEnd; a file that
// starts so and lacks the closing line was cut off (a crash, a full disk) and is refused,
// so a replay never passes on half a session. Other scripts need no closing line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sw::headless {

/// One word of a command line. `quoted` words keep their text exactly (escapes resolved).
struct Token {
  std::string text;
  bool quoted = false;
  friend bool operator==(const Token&, const Token&) = default;
};

/// One command: its word, its arguments and where it stands in the script.
struct Command {
  int line = 0;        // 1-based line in the script file
  std::string word;    // "tap", "drag", ...
  std::vector<Token> args;
  std::string rest;    // the line after the command word, comment cut, trimmed (for `type`)
  std::string source;  // the line as written, trimmed (for messages)
};

struct Script {
  std::string name;  // file name, for messages
  std::vector<Command> commands;
};

struct ParseError {
  int line = 0;
  std::string message;
};

class ScriptCommands;

/// The first line of a window recording, and the comment that closes a whole one.
inline constexpr std::string_view kRecordingHeader =
    "# a window session recorded by sunnyward --record; replay: sunnyward --headless --script FILE";
inline constexpr std::string_view kRecordingEnd = "# end of the recording";
/// Longest part of a word a message quotes.
inline constexpr size_t kQuotedWordChars = 200;

/// `word` for a message: at most kQuotedWordChars characters, "..." marking a cut.
std::string quotedWord(std::string_view word);

/// Splits one line into words. False with `error` set for an unterminated quote, an unknown
/// escape or text glued to a closing quote. Comments and surrounding blanks are dropped.
bool tokenizeLine(std::string_view line, std::vector<Token>& words, std::string& error);

/// The text of `line` after its first word, with the comment cut and blanks trimmed.
std::string restAfterWord(std::string_view line);

/// Reads a whole script, checking every command against `commands`. On the first bad line
/// answers nullopt with `error` naming that line.
std::optional<Script> parseScript(std::string_view text, std::string name, const ScriptCommands& commands,
                                  ParseError& error);

// --- value helpers for command checks and handlers -----------------------------------------

/// A whole number in int range written in decimal (optional sign), nothing else.
std::optional<int> parseInt(std::string_view text);
/// A finite decimal number ("2", "-0.5", "1e3").
std::optional<double> parseNumber(std::string_view text);
/// A script value: a quoted word is text; otherwise true, false, null, an integer or a number.
/// nullopt for anything else (a bare word is not taken for text, so a typo cannot pass).
std::optional<nlohmann::json> parseLiteral(const Token& token);

}  // namespace sw::headless
