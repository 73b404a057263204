# Writes the assembly view's page, styles and script into a C++ header as raw string pieces:
#   cmake -DOUT=header -DPAGE=viewer.html -DSTYLE=viewer.css -DSCRIPT=a.js,b.js,... -P embed.cmake
# The scripts are joined in the order given into one function, so they share one scope and leave
# nothing in the page's global one. Pieces of at most 8000 bytes keep every literal within what
# compilers must accept.
cmake_minimum_required(VERSION 3.25)
set(delimiter "tw_viewer")
set(body "")
string(REPLACE "," ";" scripts "${SCRIPT}")
foreach(kind PAGE STYLE SCRIPT)
  if(kind STREQUAL "SCRIPT")
    set(text "(function () {\n'use strict';\n\n")
    foreach(script IN LISTS scripts)
      file(READ "${script}" one)
      string(APPEND text "${one}\n")
    endforeach()
    string(APPEND text "})();\n")
  else()
    file(READ "${${kind}}" text)
  endif()
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${${kind}} holds the raw string's end \")${delimiter}\"")
  endif()
  string(TOLOWER "${kind}" name)
  string(APPEND body "inline std::string ${name}() {\n    static constexpr std::string_view pieces[] = {\n")
  string(LENGTH "${text}" length)
  set(at 0)
  while(at LESS length)
    string(SUBSTRING "${text}" ${at} 8000 piece)
    string(APPEND body "        R\"${delimiter}(${piece})${delimiter}\",\n")
    math(EXPR at "${at} + 8000")
  endwhile()
  string(APPEND body "    };\n    std::string out;\n    for (const std::string_view p : pieces)\n"
                     "        out += p;\n    return out;\n}\n\n")
endforeach()
file(WRITE "${OUT}.new" "// Made by src/export/viewer/embed.cmake from the files beside it; edit those.\n"
  "#pragma once\n#include <string>\n#include <string_view>\n\nnamespace tw::assembly_view::viewer {\n\n"
  "${body}} // namespace tw::assembly_view::viewer\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
