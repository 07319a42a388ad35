#include <gtest/gtest.h>

#include <string>

#include "hosttext/utf8.h"

namespace {

TEST(DecodeUtf8, TakesEachWellFormedLengthAndRefusesEveryOtherForm) {
    const struct {
        std::string text;
        char32_t code;  // 0 with size 0: refused
        size_t size;
    } cases[] = {
        {"A", U'A', 1},
        {"\xC3\xA9", U'\u00E9', 2},
        {"\xE2\x82\xAC", U'\u20AC', 3},
        {"\xEF\xBF\xBF", U'\uFFFF', 3},
        {"\xF0\x9F\x98\x80", U'\U0001F600', 4},
        {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4},
        {"\xC3\xA9zz", U'\u00E9', 2},  // only the character at the place
        {"\x80", 0, 0},                // a continuation byte with no lead
        {"\xC3", 0, 0},                // the text ends inside the character
        {"\xE2\x82", 0, 0},
        {"\xC3g", 0, 0},  // a lead whose continuation is missing (a Latin-1 "Ã" before a "g")
        {"\xE2\x82g", 0, 0},
        {"\xC0\x80", 0, 0},  // overlong forms
        {"\xC1\xBF", 0, 0},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        {"\xED\xA0\x80", 0, 0},  // a surrogate
        {"\xED\xBF\xBF", 0, 0},
        {"\xF4\x90\x80\x80", 0, 0},  // above U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
    };
    for (const auto& c : cases) {
        const hosttext::Utf8Character got = hosttext::DecodeUtf8(c.text, 0);
        EXPECT_EQ(got.size, c.size) << testing::PrintToString(c.text);
        EXPECT_EQ(static_cast<uint32_t>(got.code), static_cast<uint32_t>(c.code))
            << testing::PrintToString(c.text);
    }
}

TEST(DecodeUtf8, ReadsTheCharacterAtThePlaceGiven) {
    const hosttext::Utf8Character got = hosttext::DecodeUtf8("ab\xE2\x82\xAC", 2);
    EXPECT_EQ(got.size, 3u);
    EXPECT_EQ(static_cast<uint32_t>(got.code), 0x20ACu);
}

TEST(Utf8ToUnicode, RefusesATextWithABadByteAnywhere) {
    EXPECT_EQ(hosttext::Utf8ToUnicode("caf\xC3\xA9"), U"caf\u00E9");
    EXPECT_EQ(hosttext::Utf8ToUnicode(""), U"");
    EXPECT_THROW(hosttext::Utf8ToUnicode("caf\xC3g"), std::invalid_argument);
    EXPECT_THROW(hosttext::Utf8ToUnicode("caf\xC3"), std::invalid_argument);
}

TEST(AppendUtf8, WritesWhatDecodeUtf8Reads) {
    for (const char32_t code :
         {U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        std::string text;
        hosttext::AppendUtf8(text, code);
        const hosttext::Utf8Character got = hosttext::DecodeUtf8(text, 0);
        EXPECT_EQ(got.size, text.size()) << static_cast<uint32_t>(code);
        EXPECT_EQ(static_cast<uint32_t>(got.code), static_cast<uint32_t>(code));
    }
}

}  // namespace
