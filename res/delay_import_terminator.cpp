// The zeroed descriptor that ends the delay-import directory. The delay libraries place their
// descriptors in .text$2; the linker sorts .text$3 right after them. scripts/patch_delay_imports.sh
// points the PE delay-import directory at that run.
extern "C" __attribute__((section(".text$3"), used, aligned(16)))
const unsigned char vesk_delay_import_terminator[32] = {};
