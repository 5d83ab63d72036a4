/* Two globals that the CBLAS test programs of Debian's libblas-test take
 * from the BLAS they run on (its reference CBLAS defines them for its own
 * error handler): the layout and caller of the call under test, read by
 * the programs' own cblas_xerbla. Preloaded by run-testers.sh; the library
 * neither defines nor reads them. */
int RowMajorStrg = 0;
int CBLAS_CallFromC = 0;
