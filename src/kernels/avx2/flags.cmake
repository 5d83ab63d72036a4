set(QM_ISA_FLAGS_avx2 -mavx2 -mfma)
