# Writes a C++ source that holds the shipped word lists as text, so that the
# checker is one file with nothing to look for at run time.
# Called as: cmake -DOUT=<cpp> -DFREQUENCY=<txt> -DFUNCTION=<txt> -DSETPHRASES=<txt>
#                  -DINTENSIFIERS=<txt> -DNUMERALS=<txt> -P embed_lists.cmake
file(READ "${FREQUENCY}" frequency)
file(READ "${FUNCTION}" function)
file(READ "${SETPHRASES}" setphrases)
file(READ "${INTENSIFIERS}" intensifiers)
file(READ "${NUMERALS}" numerals)
file(WRITE "${OUT}" "// Generated from kx/data by kx/embed_lists.cmake: do not edit.\n"
  "namespace kx::data {\n"
  "extern const char FrequencyFormsUtf8[];\n"
  "extern const char FunctionWordsUtf8[];\n"
  "extern const char SetPhrasesUtf8[];\n"
  "extern const char IntensifiersUtf8[];\n"
  "extern const char NumeralsUtf8[];\n"
  "const char FrequencyFormsUtf8[] = R\"KXLIST(${frequency})KXLIST\";\n"
  "const char FunctionWordsUtf8[] = R\"KXLIST(${function})KXLIST\";\n"
  "const char SetPhrasesUtf8[] = R\"KXLIST(${setphrases})KXLIST\";\n"
  "const char IntensifiersUtf8[] = R\"KXLIST(${intensifiers})KXLIST\";\n"
  "const char NumeralsUtf8[] = R\"KXLIST(${numerals})KXLIST\";\n"
  "}  // namespace kx::data\n")
