# The journal reader on arbitrary bytes (no disk).
kestrom_fuzzer(fuzz_journal journal_reader_fuzz.cpp)
target_link_libraries(fuzz_journal PRIVATE kestrom_journal)
