// Messages of the CBLAS argument checks, to the letter (odd ones included):
// one copy of each text that several front ends print. Only the SYMV and
// SBMV style lda messages end the line.
#pragma once

namespace qm::checks {

// Options.
inline constexpr char kOrderMsg[] = "Order must be %d or %d, but is set to %d";
// side_rule fills the slots with 142, 141 and the rejected value, so the larger code prints first.
inline constexpr char kSideMsg[] = "SIDE must be %d or %d, but is set to %d";
inline constexpr char kUPLOMsg[] = "UPLO must be %d or %d, but is set to %d";
inline constexpr char kUploMsg[] = "Uplo must be %d or %d, but is set to %d";  // SYMV, HEMV family
// Four slots, as many as Rule::values holds: the three legal codes, then the rejected one.
inline constexpr char kTransAMsg[] = "TransA must be %d, %d or %d, but is set to %d";
inline constexpr char kTransBMsg[] = "TransB must be %d, %d or %d, but is set to %d";
inline constexpr char kTrans3Msg[] = "Trans must be %d, %d or %d, but is set to %d";
inline constexpr char kTrans2Msg[] = "Trans must be %d or %d, but is set to %d";
// diag_rule passes 132 before 131, the reverse of the enumeration order.
inline constexpr char kDiagMsg[] = "DIAG must be %d or %d, but is set to %d";

// Sizes: Level 2 wording, Level 3 wording, GEMM wording.
inline constexpr char kMMsg[] = "M cannot be less than zero; is set to %d.";
inline constexpr char kNMsg[] = "N cannot be less than zero; is set to %d.";
inline constexpr char kMItMsg[] = "M cannot be less than zero; it is set to %d.";
inline constexpr char kNItMsg[] = "N cannot be less than zero; it is set to %d.";
inline constexpr char kKItMsg[] = "K cannot be less than zero; it is set to %d.";
inline constexpr char kMGemmMsg[] = "M cannot be less than zero 0,; is set to %d.";
inline constexpr char kNGemmMsg[] = "N cannot be less than zero 0,; is set to %d.";
inline constexpr char kKGemmMsg[] = "K cannot be less than zero 0,; is set to %d.";
// Takes two values, K then N; negative_rule supplies just one, so a row using this text has to
// list both itself.
inline constexpr char kKBandMsg[] = "Valid K: 0 < K < N; K=%d, N=%d.";
inline constexpr char kKLMsg[] = "KL cannot be less than zero; is set to %d.";
inline constexpr char kKUMsg[] = "KU cannot be less than zero; is set to %d.";

// Strides.
inline constexpr char kIncXMsg[] = "incX cannot be zero; is set to %d.";
// zero_rule fires on 0 alone, so the printed value is 0 and a negative stride passes.
inline constexpr char kIncYMsg[] = "incY cannot be zero; is set to %d.";

// Leading dimensions.
inline constexpr char kLdaMMsg[] = "lda must be >= MAX(M,1): lda=%d M=%d";
// ld_rule supplies the leading dimension first, then the size. With lda=0 and M=0 the row still
// fails, because ld_below also rejects anything under 1, and the text ends "lda=0 M=0".
inline constexpr char kLdaNMsg[] = "lda must be >= MAX(N,1): lda=%d N=%d";
inline constexpr char kLdaKMsg[] = "lda must be >= MAX(K,1): lda=%d K=%d";
inline constexpr char kLdbMMsg[] = "ldb must be >= MAX(M,1): ldb=%d M=%d";
inline constexpr char kLdbNMsg[] = "ldb must be >= MAX(N,1): ldb=%d N=%d";
inline constexpr char kLdbKMsg[] = "ldb must be >= MAX(K,1): ldb=%d K=%d";
inline constexpr char kLdcMMsg[] = "ldc must be >= MAX(M,1): ldc=%d M=%d";
inline constexpr char kLdcNMsg[] = "ldc must be >= MAX(N,1): ldc=%d N=%d";
// The second value is K itself, not K+1: lda=2 with K=2 fails and prints "lda=2 K=2".
inline constexpr char kLdaK1Msg[] = "lda must be >= K+1: lda=%d K=%d";                // TBMV, TBSV
// The second value is the sum from band_rows: KL=1, KU=2 and lda=3 print "lda=3 KU+KL+1=4".
inline constexpr char kLdaBandMsg[] = "lda must be >= KU+KL+1: lda=%d KU+KL+1=%d";    // GBMV
// The size comes before lda here, so ld_rule, which passes lda first, would swap the two numbers;
// the row spells out its values instead.
inline constexpr char kSymvLdaMsg[] = "lda cannot be less than MAX(N,1);  N=%d, lda=%d\n";
// K first, then lda, the opposite of the TBMV text above.
inline constexpr char kSbmvLdaMsg[] = "lda cannot be less than K+1;  K=%d, lda=%d\n";

}  // namespace qm::checks
