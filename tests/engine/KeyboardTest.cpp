// The on-screen keyboard's text: typing, deleting and the character limit, in characters.
#include "platform/input/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sw {
namespace {

TEST(KeyboardTest, TheLimitCountsCharactersAndDropsWhatPassesIt) {
  struct Case {
    const char* name;
    std::string initial;
    int limit;
    std::vector<std::string> typed;
    std::string text;
  };
  // A limit of 0 means no limit. "Zoë" is four bytes but three characters, so it fills a limit of
  // 3 and the following "e" is dropped. The emoji takes four bytes and counts as one, so with "A"
  // it reaches 2. In the delete case "\b" turns "Abc" into "Ab", which leaves room for "x".
  const Case cases[] = {
      {"no limit", "", 0, {"Abcdefghijklmnopqrstuvwxyz"}, "Abcdefghijklmnopqrstuvwxyz"},
      {"cut at the limit", "", 5, {"Abcdefgh"}, "Abcde"},
      {"typed one at a time", "", 3, {"A", "b", "c", "d", "e"}, "Abc"},
      {"letters of two bytes count once", "", 3, {"Zoë", "e"}, "Zoë"},
      {"a letter past the limit leaves no stray byte", "", 2, {"Zo", "ë"}, "Zo"},
      {"an emoji is one character", "", 2, {"A\xF0\x9F\x90\x9D", "B"}, "A\xF0\x9F\x90\x9D"},
      {"deleting makes room again", "", 3, {"Abc", "\b", "x"}, "Abx"},
      {"a long starting text is cut", "Maximilian-Alexander", 12, {}, "Maximilian-A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Keyboard k;
    // The limit applies to the starting text as well: the 20 characters of the long name are cut
    // to 12 before anything is typed.
    k.open(c.initial, c.limit);
    for (const auto& t : c.typed) k.type(t);
    EXPECT_EQ(k.text(), c.text);
    EXPECT_EQ(k.characterLimit(), c.limit);
  }
}

TEST(KeyboardTest, ReopeningResetsTheLimitAndAClosedKeyboardIgnoresTyping) {
  Keyboard k;
  k.open("", 2);
  k.type("Abc");
  EXPECT_EQ(k.text(), "Ab");
  k.close();
  k.type("x");
  // Closing keeps the text, so it can still be read afterwards.
  EXPECT_EQ(k.text(), "Ab");
  k.open("", 0);
  k.type("Abcdef");
  EXPECT_EQ(k.text(), "Abcdef");
}

}  // namespace
}  // namespace sw
