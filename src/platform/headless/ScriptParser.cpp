/*
 * Turns script text into checked commands in a single pass, stopping at the first bad line. Each
 * line is cut from the text, split into words, looked up in the command table and put through that
 * command's own argument check before it is stored. The comment finder and the tokenizer walk
 * quotes separately, so a change to the quoting rules has to be made in both. The number and
 * literal readers at the end work on single words and report a refusal as nullopt.
 */
#include "platform/headless/ScriptParser.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/headless/ScriptCommands.h"

namespace sw::headless {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Where the comment starts (a '#' that begins a word outside quotes), or npos. Quotes are
// walked the same way as the tokenizer does, so a '#' inside a quoted text is kept.
size_t commentStart(std::string_view line) {
  bool inQuote = false;
  bool wordStart = true;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (inQuote) {
      // Skips the escaped character, so \" does not end the quoted text here.
      if (c == '\\') ++i;
      else if (c == '"') inQuote = false;
      continue;
    }
    if (c == '#' && wordStart) return i;
    if (c == '"' && wordStart) inQuote = true;
    wordStart = isBlank(c);
  }
  return std::string_view::npos;
}

// One line of `text` from `pos`: up to LF, CRLF or a lone CR; `next` is where the next starts.
std::string_view lineAt(std::string_view text, size_t pos, size_t& next) {
  const size_t end = text.find_first_of("\r\n", pos);
  if (end == std::string_view::npos) {
    // One past the end stops the caller's loop, which runs while pos <= size. A text ending in a
    // line break leaves next equal to size instead and yields one last empty line.
    next = text.size() + 1;
    return text.substr(pos);
  }
  next = end + 1;
  // CRLF counts as one break; taken as two, it would double the line numbers in errors.
  if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
  return text.substr(pos, end - pos);
}

// A check's message quotes the word it refuses whole: cut any long argument down in it.
std::string shortenWords(std::string message, const std::vector<Token>& args) {
  for (const Token& t : args) {
    if (t.text.size() <= kQuotedWordChars) continue;
    const std::string cut = quotedWord(t.text);
    // The search resumes behind the inserted cut, which may itself contain the word: 201 dots
    // become 203 dots, and searching those again would never end.
    for (size_t at = message.find(t.text); at != std::string::npos; at = message.find(t.text, at + cut.size()))
      message.replace(at, t.text.size(), cut);
  }
  return message;
}

}  // namespace

std::string quotedWord(std::string_view word) {
  if (word.size() <= kQuotedWordChars) return std::string(word);
  return std::string(word.substr(0, kQuotedWordChars)) + "...";
}

bool tokenizeLine(std::string_view line, std::vector<Token>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    while (i < n && (isBlank(line[i]) || line[i] == '\r')) ++i;
    // Tested only where a word begins, so a#b stays one word.
    if (i >= n || line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          t.text += c;
          continue;
        }
        // A backslash as the last character leaves the text unclosed and is reported as that.
        if (i >= n) break;
        switch (const char e = line[i++]) {
          case '"': t.text += '"'; break;
          case '\\': t.text += '\\'; break;
          case 'n': t.text += '\n'; break;
          case 't': t.text += '\t'; break;
          case 'b': t.text += '\b'; break;
          default: error = std::string("unknown escape \\") + e + " in quoted text"; return false;
        }
      }
      if (!closed) {
        error = "quoted text is not closed";
        return false;
      }
      // Refuses "a"b, which would otherwise split into two words with no blank between them.
      if (i < n && !isBlank(line[i]) && line[i] != '\r') {
        error = "a closing quote must end its word";
        return false;
      }
    } else {
      while (i < n && !isBlank(line[i]) && line[i] != '\r') t.text += line[i++];
    }
    words.push_back(std::move(t));
  }
  return true;
}

// Works on the raw line, so inner spacing, quotes and backslashes stay as typed: for `type a  b #
// c` the result is `a  b` with both spaces.
std::string restAfterWord(std::string_view line) {
  line = trim(line);
  const size_t cut = commentStart(line);
  if (cut != std::string_view::npos) line = trim(line.substr(0, cut));
  size_t i = 0;
  while (i < line.size() && !isBlank(line[i])) ++i;
  return std::string(trim(line.substr(i)));
}

std::optional<Script> parseScript(std::string_view text, std::string name, const ScriptCommands& commands,
                                  ParseError& error) {
  Script script;
  script.name = std::move(name);
  // Left in place, the mark would become part of the first word and keep the recording header from
  // matching.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark from some editors
  int lineNo = 0;
  size_t pos = 0;
  bool recording = false;
  std::string_view lastLine;  // the last line that is not blank
  int lastLineNo = 0;
  while (pos <= text.size()) {
    size_t next = 0;
    const std::string_view line = lineAt(text, pos, next);
    pos = next;
    ++lineNo;
    if (!trim(line).empty()) {
      // Only the first line that is not blank decides whether this is a recording.
      if (lastLineNo == 0) recording = trim(line) == kRecordingHeader;
      lastLine = trim(line);
      lastLineNo = lineNo;
    }
    // Runs before the comment is dropped, so a NUL inside a comment is refused too.
    if (line.find('\0') != std::string_view::npos) {
      error = {lineNo, "the line holds a NUL byte"};
      return std::nullopt;
    }
    std::vector<Token> words;
    std::string why;
    if (!tokenizeLine(line, words, why)) {
      error = {lineNo, why};
      return std::nullopt;
    }
    if (words.empty()) continue;
    if (words[0].quoted) {
      error = {lineNo, "a command word is not quoted"};
      return std::nullopt;
    }
    const ScriptCommand* spec = commands.find(words[0].text);
    if (!spec) {
      error = {lineNo, "unknown command \"" + quotedWord(words[0].text) + "\""};
      return std::nullopt;
    }
    Command c;
    c.line = lineNo;
    c.word = words[0].text;
    c.args.assign(words.begin() + 1, words.end());
    c.rest = restAfterWord(line);
    c.source = std::string(trim(line));
    // A command without a check accepts any arguments.
    if (spec->check) {
      const std::string bad = spec->check(c.args);
      if (!bad.empty()) {
        error = {lineNo, c.word + ": " + shortenWords(bad, c.args) + " (usage: " + spec->usage + ")"};
        return std::nullopt;
      }
    }
    script.commands.push_back(std::move(c));
  }
  // The closing line must be the last one that is not blank. A bad line earlier in the file is
  // reported before this.
  if (recording && lastLine != kRecordingEnd) {
    error = {lastLineNo, "the recording is cut off after this line: it has no closing line \"" +
                             std::string(kRecordingEnd) + "\""};
    return std::nullopt;
  }
  return script;
}

namespace {
// "+5" is fine, "+-5" is not.
bool dropPlus(std::string_view& text) {
  // from_chars takes a minus but no plus, so the plus is removed first. A lone "+" is refused.
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  return !text.empty() && text.front() != '-';
}
}  // namespace

std::optional<int> parseInt(std::string_view text) {
  if (!dropPlus(text) || text.empty()) return std::nullopt;
  int v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Requires the whole text to be used: "12a" stops at the a and fails, and 2147483648 fails as
  // out of range for a 32-bit int.
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<double> parseNumber(std::string_view text) {
  if (!dropPlus(text) || text.empty()) return std::nullopt;
  // Only plain decimal forms: from_chars in general format refuses "inf", "nan" and hex.
  double v = 0;
  const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // isfinite turns away "inf" and "nan", which from_chars can read; "0x10" stops at the x and
  // fails the end test.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<nlohmann::json> parseLiteral(const Token& token) {
  if (token.quoted) return nlohmann::json(token.text);
  const std::string& t = token.text;
  if (t == "true") return nlohmann::json(true);
  if (t == "false") return nlohmann::json(false);
  if (t == "null") return nlohmann::json(nullptr);
  // Whole numbers stay integers (an int field must not receive 3.0); larger ones still parse.
  if (t.find_first_of(".eE") == std::string::npos) {
    int64_t v = 0;
    std::string_view s = t;
    if (dropPlus(s) && !s.empty()) {
      const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
      // An integer beyond 64 bits, such as 9223372036854775808, falls through and becomes a
      // floating-point number, as do "3.0" and "1e3".
      if (ec == std::errc() && p == s.data() + s.size()) return nlohmann::json(v);
    }
  }
  if (auto d = parseNumber(t)) return nlohmann::json(*d);
  return std::nullopt;
}

}  // namespace sw::headless
