# cmake -DIN=<file> -DOUT=<file> -P CompactJson.cmake
# Writes IN without its line breaks and indentation. JSON strings cannot hold a raw line
# break, so every byte the game reads back is the same. A file with a comment (the scene
# loader allows them) is copied as it is: its line break ends the comment.
file(READ "${IN}" text)
string(FIND "${text}" "//" lineComment)
string(FIND "${text}" "/*" blockComment)
if(lineComment EQUAL -1 AND blockComment EQUAL -1)
  string(REGEX REPLACE "\r?\n[ \t]*" "" text "${text}")
endif()
file(WRITE "${OUT}" "${text}")
