# cmake -DINPUT=<file> -DOUTPUT=<file.cpp> -DNAME=<function> -P EmbedText.cmake
# Writes a source file whose function NAME returns the text of INPUT, so that a program
# carries its SQL with it and works from any directory.
file(READ "${INPUT}" CONTENT)
string(FIND "${CONTENT}" ")velqor_embed\"" FOUND)
if(NOT FOUND EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the end marker of the embedding")
endif()
file(WRITE "${OUTPUT}.new"
  "// Made from ${INPUT} by EmbedText.cmake.\n"
  "const char* ${NAME}() {\n"
  "  return R\"velqor_embed(${CONTENT})velqor_embed\";\n"
  "}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
