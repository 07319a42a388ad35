// A text of [texts] as an author may write anything: encoding it either says what is wrong or
// gives bytes that fit the field and the screen's room, read back as they were written and
// stored as given (the labels of Yes and No, the installer's and the uninstaller's, padded).
#include <string>

#include "fuzz_input.h"
#include "hosttext/cp437.h"
#include "product/product_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::vector<TextField>& fields = TextFields();
    const TextField& field = fields[input.Byte() % fields.size()];
    const std::string text = input.Piece();  // code page 437, braces and all
    std::string problem;
    const std::string bytes = EncodeText(field, text, &problem);
    if (!problem.empty()) {
        FUZZ_CHECK(bytes.empty());
        return 0;
    }
    FUZZ_CHECK(!bytes.empty() && static_cast<int>(bytes.size()) <= field.capacity);
    FUZZ_CHECK(field.room == 0 || WidestColumns(field, bytes) <= field.room);
    std::string again;
    FUZZ_CHECK(EncodeText(field, hosttext::Utf8ToCp437(AuthorText(field, bytes)), &again) == bytes);
    FUZZ_CHECK(again.empty());
    TextBlocks blocks;
    SetText(blocks, field, bytes);
    // The labels of Yes and No are stored without their trailing blanks, padded to each other.
    const auto trimmed = [](const std::string& label) {
        return label.substr(0, label.find_last_not_of(' ') + 1);
    };
    const std::string name = field.name;
    const bool label =
        name == "yes" || name == "no" || name == "uninstall_yes" || name == "uninstall_no";
    FUZZ_CHECK(label ? trimmed(GetText(blocks, field)) == trimmed(bytes)
                     : GetText(blocks, field) == bytes);
    return 0;
}
