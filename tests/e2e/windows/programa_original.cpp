// A stand-in for the program that a site runs before ours, with a version resource of its own
// (programa_original.rc, a version higher than any of ours): the installers set it aside and
// put it back byte for byte. It does nothing.
int wmain() {
    return 0;
}
