// The four names of a Fortran routine: one definition (lower-case with an
// underscore, the f2c name) and three aliases of it, or, for a routine kept
// only for old binaries, four versioned names under a non-default node.
// The names must also stand in an export list (`f77 name`, or a row of a
// .def table; `f77 name @NODE` for the versioned form).
#pragma once

#define QM_F77_VISIBLE extern "C" __attribute__((visibility("default")))

// An alias takes the attributes the compiler found for its target.
#if defined(__has_attribute) && __has_attribute(copy)
#define QM_F77_ALIAS_OF(lower) __attribute__((alias(#lower "_"), copy(lower##_)))
#else
#define QM_F77_ALIAS_OF(lower) __attribute__((alias(#lower "_")))
#endif

// After the definition of lower##_: UPPER, UPPER_ and lower name the same code.
#define QM_F77_ALIASES(lower, UPPER)                                \
  QM_F77_VISIBLE decltype(lower##_) UPPER QM_F77_ALIAS_OF(lower);   \
  QM_F77_VISIBLE decltype(lower##_) UPPER##_ QM_F77_ALIAS_OF(lower); \
  QM_F77_VISIBLE decltype(lower##_) lower QM_F77_ALIAS_OF(lower)

// After the definition of `internal` (extern "C", QM_F77_VISIBLE): the
// routine is exported only as NAME@node, NAME_@node, name@node and
// name_@node. Programs linked against that version bind to it; a new link
// finds no such name. The library's own callers use the internal name.
// Written as assembler directives: clang has no symver attribute.
#define QM_F77_VERSIONED(node, internal, lower, UPPER)        \
  __asm__(".symver " #internal ", " #lower "_@" node "\n\t"  \
          ".symver " #internal ", " #UPPER "@" node "\n\t"   \
          ".symver " #internal ", " #lower "@" node "\n\t"   \
          ".symver " #internal ", " #UPPER "_@" node)
