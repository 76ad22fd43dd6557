// The record of kept outputs: whatever its file holds, a read gives its sound
// entries, saying what was damaged, a damaged file is kept aside byte for
// byte, and what a change writes reads back as it was written.

#include "app/conversion/OutputRecordText.h"
#include "app/conversion/TOutputRecord.h"
#include "tests/fuzz/FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps every byte; a missing file reads as an empty string.
std::string ReadAll(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Seeds: a version 1 record with kept, copy and live lines, a header alone, oversized numbers and
// wrong field counts, and a zero byte inside a path. That string is given length 31 so the zero is
// kept. Then come a line with no header, bad escapes and "..", a version 2 record with run lines,
// and the empty text.
std::vector<std::string> FuzzSeeds() {
    return {
        "duva-outputs 1\nkept 4242 /home/user/%E8%BE%93%E5%87%BA .duva-partial-4242-0-a.mp4 a.mp4\n"
        "copy 77 /mnt/nas/out .duva-partial-77-3-b%20c.mp4 b%20c.mp4 2049 123456789\nlive 4242 "
        "/mnt/nas/out\n",
        "duva-outputs 1\n",
        "duva-outputs 1\nkept 0 relative/folder x y\nlive 18446744073709551616 /a\ncopy 1 /a b c d e\n",
        std::string("duva-outputs 1\nkept 5 /a\0b p f\n", 31),
        "kept 5 /a p f\n",
        "duva-outputs 1\nkept 5 /a %2 f\nkept 5 /a .. f\nkept 5 /a p %2F\n",
        "duva-outputs 2\nrun 0123456789abcdef 0123456789abcdef0123456789abcdef -\n"
        "kept 0123456789abcdef /out .duva-partial-0123456789abcdef-0-a.mp4 a.mp4\n"
        "live 0123456789abcdef /out\nrun 0123456789ABCDEF - -\n",
        "",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::string input(FuzzText(Data, Size));

    TOutputRecordEntries entries;
    std::string error;
    // A parse is whole exactly when it reports no error. Every entry it yields must be writable,
    // and writing the entries and parsing them again must give equal entries.
    const bool whole = ParseOutputRecord(input, entries, error);
    FuzzCheck(whole == error.empty(), "a read said it was whole with an error, or the other way");
    FuzzCheck(SoundEntries(entries), "a read gave an entry it could not write");
    TOutputRecordEntries again;
    FuzzCheck(ParseOutputRecord(OutputRecordText(entries), again, error) && again == entries,
              "the entries read did not read back as they were written");

    const fs::path name = FuzzFolder() / "outputs";
    // The raw input becomes the record's file, truncating whatever an earlier input left.
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(input.data(), std::streamsize(input.size()));
    const TOutputRecord record(name.string());
    std::string readError;
    const std::optional<TOutputRecordEntries> read = record.Read(readError);
    FuzzCheck(read.has_value(), "a record in a file of its own was not read");
    FuzzCheck(*read == entries, "the file read otherwise than its text");
    // An empty file counts as whole: no error, and its file is left untouched.
    if (whole || input.empty()) {
        FuzzCheck(readError.empty(), "a whole record was said to be damaged");
        FuzzCheck(ReadAll(name) == input, "a whole record was written on a read");
    } else {
        FuzzCheck(!readError.empty(), "a damaged record was not said");
        // A damaged file's exact bytes must be set aside in "outputs.broken-1". The file is
        // rewritten with its sound entries, so a second read gives the same entries with no error.
        FuzzCheck(ReadAll(name.string() + ".broken-1") == input, "a damaged record lost its bytes");
        std::string again;
        const auto rewritten = record.Read(again);
        FuzzCheck(rewritten && *rewritten == entries && again.empty(),
                  "the sound lines of a damaged record were lost");
    }

    // A change keeps every other entry and reads back.
    TKeptOutput kept{7, "/out", ".duva-partial-7-0-a.mp4", "a.mp4", false, 0, 0, {}};
    // Keeping an entry must append it last while leaving the live entries as they were.
    std::string changeError;
    FuzzCheck(record.Keep(kept, changeError), "an entry could not be kept");
    const auto changed = record.Read(changeError);
    FuzzCheck(changed && changed->Kept.back() == kept && changed->Live == entries.Live,
              "a kept entry did not read back beside the others");

    // Clearing the fuzz folder means the next input again finds no record file or broken copy;
    // removal errors are ignored.
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(FuzzFolder(), ignored))
        fs::remove_all(entry.path(), ignored);
    return 0;
}
