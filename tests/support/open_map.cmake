# The library's version script with every name global, for the sanitizer
# builds' shared copy of the library's objects: its nodes are the ones the
# objects' versioned names ask for, and the tests call internal names.
file(READ ${IN} map)
string(REPLACE "  local:\n" "" map "${map}")
file(WRITE ${OUT} "${map}")
