#include <gtest/gtest.h>

#include <string>

#include "toolkit/key_folding.h"
#include "toolkit/keyboard.h"
#include "util/case_folding.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

std::string S(const Text& text) {
    return std::string(reinterpret_cast<const char*>(text.chars), text.Length());
}

// The text after an operation that works on it in place.
template <typename Operation>
std::string After(const char* text, Operation operation) {
    Text result = text;
    operation(result);
    return S(result);
}

TEST(TextToInt, ReadsWholeTextsWithoutBlanksOrGivesZero) {
    const struct {
        const char* input;
        int32_t expected;
    } cases[] = {
        {" 3500000", 3500000},
        {"    0", 0},
        {"", 0},
        {"   ", 0},
        {"3 500 000", 3500000},
        {"- 5", -5},
        {"-5", -5},
        {"+12", 12},
        {"30;", 0},
        {"20,", 0},
        {"-", 0},
        {"$", 0},
        {"$1F", 31},
        {"$1f", 31},
        {"2147483647", 2147483647},
        {"2147483648", 0},
        {"-2147483648", INT32_MIN},
        {"-2147483649", 0},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", 0},
        {"12a", 0},
        {"abc", 0},
        {"\t5", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(Text(c.input)), c.expected) << "input '" << c.input << "'";
    }
}

// A real number as text with two decimals, so that a test reads what the user would see.
std::string TwoDecimals(const Real& value) {
    return S(RealToText(value, 0, 2));
}

TEST(TextToReal, ReadsDecimalNumbersOnly) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {{"12.50", "12.50"}, {" - 3.25", "-3.25"}, {"7", "7.00"},   {"7.", "7.00"},
                 {"", "0.00"},       {".5", "0.00"},       {"1e3", "0.00"}, {"1.2.3", "0.00"},
                 {"x", "0.00"},      {"007.10", "7.10"},   {"-0", "0.00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwoDecimals(TextToReal(c.input)), c.expected) << "input '" << c.input << "'";
    }
    EXPECT_TRUE(TextToReal("-0.00").IsZero());
    EXPECT_FALSE(TextToReal("0.001").IsZero());
}

TEST(ReadReal, TakesAnExponentOnlyWhenAsked) {
    const struct {
        const char* input;
        bool reads;
        const char* expected;
    } cases[] = {
        {"1E3", true, "1000.00"}, {"1.5e-1", true, "0.15"}, {"-2E+2", true, "-200.00"},
        {"5E-3", true, "0.01"},   {"1E", false, ""},        {"1E+", false, ""},
        {"E3", false, ""},        {"1E3.5", false, ""},     {"1E-99999", true, "0.00"},
    };
    for (const auto& c : cases) {
        Real value;
        EXPECT_EQ(ReadReal(c.input, true, &value), c.reads) << c.input;
        if (c.reads) {
            EXPECT_EQ(TwoDecimals(value), c.expected) << c.input;
        }
    }
    Real value;
    EXPECT_FALSE(ReadReal("1E3", false, &value));
}

TEST(IntToText, PadsOnTheLeftAndNeverCuts) {
    EXPECT_EQ(S(IntToText(5, 3)), "  5");
    EXPECT_EQ(S(IntToText(12345, 3)), "12345");
    EXPECT_EQ(S(IntToText(-7, 1)), "-7");
    EXPECT_EQ(S(IntToText(-7, 4)), "  -7");
    EXPECT_EQ(S(IntToText(INT32_MIN, 0)), "-2147483648");
    EXPECT_EQ(S(IntToText(0, 0)), "0");
}

TEST(RealToText, RoundsToItsDecimalsAndPadsOnTheLeft) {
    // The number as written is rounded, half away from zero, not a binary approximation of it.
    const struct {
        const char* value;
        int width, decimals;
        const char* expected;
    } cases[] = {
        {"12.5", 8, 2, "   12.50"},
        {"0", 8, 2, "    0.00"},
        {"-3", 0, 0, "-3"},
        {"2.675", 0, 1, "2.7"},
        {"2.675", 0, 2, "2.68"},
        {"1.005", 0, 2, "1.01"},
        {"0.125", 0, 2, "0.13"},
        {"0.004", 0, 2, "0.00"},
        {"-0.004", 0, 2, "-0.00"},
        {"-0.005", 0, 2, "-0.01"},
        {"123456789012", 0, 0, "123456789012"},
        {"12345678901234567890.123", 0, 2, "12345678901234567890.12"},
        {"9.999", 5, 2, "10.00"},
        {"99.5", 0, 0, "100"},
        {"1.5", 1, 0, "2"},
        {"0.5", 0, 0, "1"},
        {"0.05", 0, 0, "0"},
        {"7", 0, -1, "7"},
        {"3", 0, 3, "3.000"},
    };
    for (const auto& c : cases) {
        Real value;
        ASSERT_TRUE(ReadReal(c.value, true, &value)) << c.value;
        EXPECT_EQ(S(RealToText(value, c.width, c.decimals)), c.expected)
            << c.value << " in " << c.width << " with " << c.decimals;
    }
}

TEST(RealToText, HugeValuesComeOutTooLongForAnyField) {
    for (const char* huge : {"1E300", "1E10000", "-1E254"}) {
        Real value;
        ASSERT_TRUE(ReadReal(huge, true, &value)) << huge;
        EXPECT_EQ(RealToText(value, 8, 2).Length(), 255) << huge;
    }
    Real one;
    ASSERT_TRUE(ReadReal("1", false, &one));
    EXPECT_EQ(RealToText(one, 8, 255).Length(), 255) << "more decimals than a text holds";
    EXPECT_EQ(S(RealToText(one, 0, 253)), "1." + std::string(253, '0'));
}

TEST(Blanks, OnlyTheSpaceIsABlank) {
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("    "));
    EXPECT_FALSE(IsBlank("0"));
    EXPECT_FALSE(IsBlank("\t"));
    EXPECT_EQ(After("C:\\ DOS", StripBlanks), "C:\\DOS");
    EXPECT_EQ(After("  a b  ", TrimLeft), "a b  ");
    EXPECT_EQ(After("  a b  ", TrimRight), "  a b");
    EXPECT_EQ(After("\t ", TrimRight), "\t");
    Text joined = "x";
    AppendWithoutBlanks(joined, " a b ");
    AppendTrimmed(joined, "  c d  ");
    AppendTrimmed(joined, "   ");
    EXPECT_EQ(S(joined), "xabc d");
}

TEST(Contains, FindsThePartExactlySoAnywhereInTheText) {
    const struct {
        const char* text;
        const char* part;
        bool expected;
    } cases[] = {
        {"FILES.SI", ".SI", true},
        {"FILES.SIX", ".SI", true},
        {"FILES.S", ".SI", false},
        {"files.si", ".SI", false},
        {"SETUP.BAT", ".BAT", true},
        {".BA", ".BAT", false},
        {"C:\\DOS;C:\\APP", "C:\\APP", true},
        {"", "", true},
        {"ANY", "", true},
        {"..SSI", ".SI", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Contains(c.text, c.part), c.expected) << c.text << " / " << c.part;
    }
}

TEST(CenterText, PutsTheOddBlankOnTheRight) {
    EXPECT_EQ(After("ab", [](Text& t) { CenterText(t, 7); }), "  ab   ");
    EXPECT_EQ(After("ab", [](Text& t) { CenterText(t, 2); }), "ab");
    EXPECT_EQ(After("abc", [](Text& t) { CenterText(t, 1); }), "abc");
    EXPECT_EQ(After("", [](Text& t) { CenterText(t, 3); }), "   ");
}

TEST(CaseFolding, FollowsTheCodePageTables) {
    KeyState.ExtendedKey = false;
    EXPECT_EQ(After("\x82\x83z", UpperText),
              "\x90"
              "AZ");  // é to É, â to a plain A
    EXPECT_EQ(LowerKey('A'), 'a');
    EXPECT_EQ(LowerKey(0x90), 0x82);
    EXPECT_EQ(LowerKey('E'), 'e');
    EXPECT_EQ(UpperKey(0x82), 0x90);
    KeyState.ExtendedKey = true;
    EXPECT_EQ(UpperKey(0x82), 0x82);
    EXPECT_EQ(LowerKey('A'), 'A');
    // UpperText clears the flag so that its folding applies, and leaves it clear.
    EXPECT_EQ(After("a", UpperText), "A");
    EXPECT_FALSE(KeyState.ExtendedKey);
}

TEST(CaseFolding, TablesChangeOnlyLettersAndTheirAccentedForms) {
    int upperChanges = 0;
    int lowerChanges = 0;
    for (int i = 0; i < 256; ++i) {
        upperChanges += UpperCase(i) != i;
        lowerChanges += LowerCase(i) != i;
    }
    EXPECT_EQ(upperChanges, 26 + 25);
    EXPECT_EQ(lowerChanges, 26 + 8);
    EXPECT_EQ(UpperCase(0xA4), 0xA5);  // ñ to Ñ
    EXPECT_EQ(LowerCase(0xA5), 0xA4);
    EXPECT_EQ(LowerCase(0x41 + 4), 'e');
}

}  // namespace
