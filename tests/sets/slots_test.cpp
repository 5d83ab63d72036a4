// The records' slot lists and the sets that fill them. for_each_slot is
// what overlay walks, so a slot it leaves out would silently stay the
// baseline's in every wide set: the walk must cover each record's bytes
// but its padding. Every set of the registry that runs here must fill
// every slot of its records (a wide set's through the overlay).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "kernels/complex_contract.h"
#include "kernels/contract.h"
#include "kernels/vector_contract.h"
#include "kernels/wide_set.h"
#include "sets/registry.h"

namespace {

using qm::ccomplex;
using qm::zcomplex;
namespace k = qm::kernels;

template <class Rec>
struct SlotWalk : ::testing::Test {};
using Records = ::testing::Types<k::KernelSet<float>, k::KernelSet<double>, k::ComplexKernelSet<ccomplex>,
                                 k::ComplexKernelSet<zcomplex>, k::VectorKernels<float>, k::VectorKernels<double>,
                                 k::ComplexVectorKernels<ccomplex, float>, k::ComplexVectorKernels<zcomplex, double>>;
TYPED_TEST_SUITE(SlotWalk, Records);

TYPED_TEST(SlotWalk, CoversTheWholeRecordButPadding) {
  struct Seen {
    std::size_t offset, size, align;
    std::string name;
  };
  TypeParam rec{};
  const TypeParam other{};
  std::vector<Seen> seen;
  k::for_each_slot(rec, other, [&](const char *name, auto &d, const auto &) {
    using S = std::remove_reference_t<decltype(d)>;
    const auto at = reinterpret_cast<const char *>(&d) - reinterpret_cast<const char *>(&rec);
    seen.push_back({static_cast<std::size_t>(at), sizeof(S), alignof(S), name});
  });
  std::sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) { return a.offset < b.offset; });
  auto round_up = [](std::size_t n, std::size_t a) { return (n + a - 1) / a * a; };
  std::size_t end = 0;
  for (const Seen &s : seen) {
    // A gap wider than the alignment the next slot needs holds a slot the walk skips.
    EXPECT_EQ(s.offset, round_up(end, s.align)) << "before " << s.name;
    end = s.offset + s.size;
  }
  EXPECT_EQ(round_up(end, alignof(TypeParam)), sizeof(TypeParam)) << "after the last slot";
}

// Slots a set may leave empty by design.
bool may_be_empty(const std::string &slot, bool float_vector, bool baseline) {
  // A rank-K update packs B from the A block only where a set has that path.
  if (slot == "b_from_a") return true;
  // Only the wide sets walk the solves through alpha slots, cut cblas_dgemv
  // finer and have complex GEMV, GER, HEMV and HPMV kernels, packed
  // triangular block kernels and full-storage solve updates; the
  // baseline's drivers keep their own.
  if (baseline && (slot == "gemv_n_alpha" || slot == "gemv_t_alpha" || slot == "split_chunks" || slot == "gemv" ||
                   slot == "ger1" || slot == "hemv" || slot == "hemv_columns" || slot == "hpmv" ||
                   slot == "hpmv_columns" || slot == "gpmv_alpha" || slot == "gpmv" || slot == "gemv_sub"))
    return true;
  // Nor Right solves' diagonal blocks as register-tile solves.
  if (baseline && slot == "right_solve_group") return true;
  // Nor real SYMV and SPMV products of one pass.
  if (baseline && (slot == "symv" || slot == "symv_columns" || slot == "spmv" || slot == "spmv_columns")) return true;
  // Nor general or triangular band kernels.
  if (baseline && (slot == "gbmv" || slot == "tbmv" || slot == "tbsv")) return true;
  // Nor band symmetric and Hermitian products of one pass.
  if (baseline && (slot == "sbmv" || slot == "hbmv")) return true;
  // Nor a float dot summed in double, which only the float record holds.
  if (slot == "dsdot") return baseline || !float_vector;
  // Nor Hermitian rank updates of one pass.
  if (baseline && (slot == "her" || slot == "her2")) return true;
  // Nor real rank updates with fused columns.
  if (baseline && (slot == "syr" || slot == "spr" || slot == "syr2" || slot == "spr2")) return true;
  // Only the wide complex layouts read a slice of a deeper B panel.
  if (baseline && slot == "plain_slice") return true;
  // Nor multiply the diagonal blocks' leaves with fused products.
  if (baseline && slot == "trmm_fused_leaf") return true;
  // Nor form a rank-K update's B panel from its packed A block.
  if (baseline && slot == "pack_b_from_a") return true;
  // Any set may keep full k-blocks and its block as the row bound, and
  // walk half its TRMM panel on short triangles.
  if (slot == "even_k" || slot == "rows" || slot == "trmm_short_panel") return true;
  // The row-major GEMV and GER kernels serve double only.
  if (float_vector) return slot == "row_dots" || slot == "row_sums" || slot == "ger_tile" || slot == "ger_rows";
  return false;
}

template <class Rec>
std::vector<std::string> empty_slots(const Rec &r, bool float_vector = false) {
  const bool baseline = !qm::kernels::is_wide_set(r.isa);
  std::vector<std::string> out;
  Rec copy = r;
  k::for_each_slot(copy, r, [&](const char *name, auto &, const auto &s) {
    if (!s && !may_be_empty(name, float_vector, baseline)) out.push_back(name);
  });
  return out;
}

template <class... Sets>
std::vector<const char *> names(qm::sets::SetList<Sets...>) {
  return {Sets::name...};
}

TEST(RegisteredSets, EveryRunnableSetFillsEverySlot) {
  const std::vector<const char *> registered = names(qm::sets::Registered{});
  ASSERT_EQ(std::string(registered.back()), "sse3");  // the baseline runs everywhere, last
  int ran = 0;
  for (const char *isa : registered) {
    const auto *s = k::set_named<float>(isa);
    if (!s) continue;  // built in, but this processor lacks it
    ++ran;
    SCOPED_TRACE(isa);
    const auto *d = k::set_named<double>(isa);
    const auto *c = k::complex_set_named<ccomplex>(isa);
    const auto *z = k::complex_set_named<zcomplex>(isa);
    const auto *vs = k::vector_set_named<float>(isa);
    const auto *vd = k::vector_set_named<double>(isa);
    const auto *vc = k::vector_set_named<ccomplex>(isa);
    const auto *vz = k::vector_set_named<zcomplex>(isa);
    ASSERT_TRUE(d && c && z && vs && vd && vc && vz);
    using V = std::vector<std::string>;
    EXPECT_EQ(empty_slots(*s), V{});
    EXPECT_EQ(empty_slots(*d), V{});
    EXPECT_EQ(empty_slots(*c), V{});
    EXPECT_EQ(empty_slots(*z), V{});
    EXPECT_EQ(empty_slots(*vs, true), V{});
    EXPECT_EQ(empty_slots(*vd), V{});
    EXPECT_EQ(empty_slots(*vc), V{});
    EXPECT_EQ(empty_slots(*vz), V{});
    for (const char *record_isa : {s->isa, d->isa, c->isa, z->isa, vs->isa, vd->isa, vc->isa, vz->isa})
      EXPECT_EQ(std::string(record_isa), isa);
  }
  EXPECT_GE(ran, 1);
}

}  // namespace
