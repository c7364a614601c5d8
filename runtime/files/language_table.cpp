// Locale names to language identifiers, and identifiers to the runtime's two-letter codes.
// The codes keep the table's own choices ("uk" for English (United States), "ch" for
// Chinese of Taiwan and the mainland, "jp", "in" ...), which programs already rely on.
#include "runtime/files/language_table.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

namespace qnb {

namespace {

// One row per ISO code. Several codes can share a primary identifier, as "he" and "iw" do, or as
// "hr", "sr" and "bs" do with different default sublanguages.
struct LanguageRow {
    const char* iso;          // ISO 639 code of the locale name
    uint16_t primary;         // primary language identifier
    uint16_t default_sub;     // sublanguage when the territory is missing or unknown
    const char* territories;  // territory per sublanguage 1, 2, ... ("-" for none)
};

// Primary language identifiers and their sublanguages by territory.
const LanguageRow kLanguages[] = {
    {"ar", 0x01, 1, "SA IQ EG LY DZ MA TN OM YE SY JO LB KW AE BH QA"},
    {"bg", 0x02, 1, ""},
    {"ca", 0x03, 1, ""},
    {"zh", 0x04, 2, "TW CN HK SG MO"},
    {"cs", 0x05, 1, ""},
    {"da", 0x06, 1, ""},
    {"de", 0x07, 1, "DE CH AT LU LI"},
    {"el", 0x08, 1, ""},
    {"en", 0x09, 1, "US GB AU CA NZ IE ZA JM - BZ TT ZW PH - - IN MY SG"},
    {"es", 0x0A, 3, "- MX ES GT CR PA DO VE CO PE AR EC CL UY PY BO SV HN NI PR"},
    {"fi", 0x0B, 1, ""},
    {"fr", 0x0C, 1, "FR BE CA CH LU MC"},
    {"he", 0x0D, 1, ""},
    {"iw", 0x0D, 1, ""},
    {"hu", 0x0E, 1, ""},
    {"is", 0x0F, 1, ""},
    {"it", 0x10, 1, "IT CH"},
    {"ja", 0x11, 1, ""},
    {"ko", 0x12, 1, ""},
    {"nl", 0x13, 1, "NL BE"},
    {"nb", 0x14, 1, ""},
    {"no", 0x14, 1, ""},
    {"nn", 0x14, 2, ""},
    {"pl", 0x15, 1, ""},
    {"pt", 0x16, 1, "BR PT"},
    {"ro", 0x18, 1, ""},
    {"ru", 0x19, 1, ""},
    {"hr", 0x1A, 1, ""},
    {"sr", 0x1A, 3, ""},  // Cyrillic; "@latin" selects 2
    {"bs", 0x1A, 5, ""},
    {"sk", 0x1B, 1, ""},
    {"sq", 0x1C, 1, ""},
    {"sv", 0x1D, 1, "SE FI"},
    {"th", 0x1E, 1, ""},
    {"tr", 0x1F, 1, ""},
    {"ur", 0x20, 1, "PK IN"},
    {"id", 0x21, 1, ""},
    {"uk", 0x22, 1, ""},
    {"be", 0x23, 1, ""},
    {"sl", 0x24, 1, ""},
    {"et", 0x25, 1, ""},
    {"lv", 0x26, 1, ""},
    {"lt", 0x27, 1, ""},
    {"fa", 0x29, 1, ""},
    {"vi", 0x2A, 1, ""},
    {"hy", 0x2B, 1, ""},
    {"az", 0x2C, 1, ""},  // Latin; "@cyrillic" selects 2
    {"eu", 0x2D, 1, ""},
    {"mk", 0x2F, 1, ""},
    {"af", 0x36, 1, ""},
    {"ka", 0x37, 1, ""},
    {"fo", 0x38, 1, ""},
    {"hi", 0x39, 1, ""},
    {"ms", 0x3E, 1, "MY BN"},
    {"kk", 0x3F, 1, ""},
    {"ky", 0x40, 1, ""},
    {"sw", 0x41, 1, ""},
    {"uz", 0x43, 1, ""},  // Latin; "@cyrillic" selects 2
    {"tt", 0x44, 1, ""},
    {"bn", 0x45, 1, ""},
    {"pa", 0x46, 1, ""},
    {"gu", 0x47, 1, ""},
    {"or", 0x48, 1, ""},
    {"ta", 0x49, 1, ""},
    {"te", 0x4A, 1, ""},
    {"kn", 0x4B, 1, ""},
    {"ml", 0x4C, 1, ""},
    {"as", 0x4D, 1, ""},
    {"mr", 0x4E, 1, ""},
    {"sa", 0x4F, 1, ""},
    {"mn", 0x50, 1, ""},
    {"gl", 0x56, 1, ""},
    {"kok", 0x57, 1, ""},
    {"syr", 0x5A, 1, ""},
    {"dv", 0x65, 1, ""},
};

// A runtime code with every identifier that maps to it. language_code scans the rows in order, and
// the first row holding an identifier wins.
struct CodeRow {
    const char* code;
    std::vector<uint16_t> ids;
};

// Builds identifiers for sublanguages 1 to count. sublanguages(0x01, 16) gives 0x0401, 0x0801 and
// so on up to 0x4001.
std::vector<uint16_t> sublanguages(uint16_t primary, int count) {
    std::vector<uint16_t> ids;
    for (int sub = 1; sub <= count; ++sub) ids.push_back(uint16_t(sub << 10 | primary));
    return ids;
}

// A function-local static, built once on the first call because its vectors need run-time
// construction.
const std::vector<CodeRow>& code_rows() {
    static const std::vector<CodeRow> rows = {
        {"ar", sublanguages(0x01, 16)},
        {"bg", {0x0402}}, {"ca", {0x0403}}, {"cs", {0x0405}}, {"da", {0x0406}}, {"el", {0x0408}},
        {"ch", {0x0404, 0x0804}}, {"zh", {0x0C04, 0x1004, 0x1404}},
        {"de", {0x0407, 0x0807, 0x0C07, 0x1007, 0x1407}},
        {"uk", {0x0409, 0x0422}},
        {"en", {0x0809, 0x0C09, 0x1009, 0x1409, 0x1809, 0x1C09, 0x2009, 0x2409, 0x2809, 0x2C09, 0x3009, 0x3409}},
        {"es", sublanguages(0x0A, 20)},
        {"fi", {0x040B}}, {"he", {0x040D}}, {"hu", {0x040E}}, {"is", {0x040F}}, {"jp", {0x0411}},
        {"ko", {0x0412}}, {"pl", {0x0415}}, {"ro", {0x0418}}, {"ru", {0x0419}},
        {"fr", {0x040C, 0x080C, 0x0C0C, 0x100C, 0x140C, 0x180C}},
        {"it", {0x0410, 0x0810}}, {"nl", {0x0413, 0x0813}}, {"no", {0x0414, 0x0814}},
        {"pt", {0x0416, 0x0816}}, {"sv", {0x041D, 0x081D}},
        {"hr", {0x041A}}, {"sr", {0x081A, 0x0C1A}}, {"sk", {0x041B}}, {"sq", {0x041C}}, {"th", {0x041E}},
        {"tr", {0x041F}}, {"ur", {0x0420, 0x0820}}, {"in", {0x0421}},
        {"be", {0x0423, 0x0445}}, {"sl", {0x0424}}, {"et", {0x0425}}, {"lv", {0x0426}},
        {"lt", {0x0427, 0x0827}}, {"fa", {0x0429}}, {"vi", {0x042A}}, {"hy", {0x042B}},
        {"az", {0x042C, 0x082C}}, {"eu", {0x042D}}, {"mk", {0x042F}},
        {"af", {0x0436}}, {"ka", {0x0437, 0x044B}}, {"fo", {0x0438}}, {"hi", {0x0439}},
        {"ms", {0x043E, 0x083E}}, {"kk", {0x043F}}, {"ky", {0x0440}}, {"sw", {0x0441}},
        {"uz", {0x0443, 0x0843}}, {"tt", {0x0444}},
        {"pa", {0x0446}}, {"gu", {0x0447}}, {"or", {0x0448}}, {"ta", {0x0449}}, {"te", {0x044A}},
        {"ma", {0x044C, 0x044E}}, {"as", {0x044D}}, {"sa", {0x044F}}, {"mo", {0x0450}},
        {"gl", {0x0456}}, {"kn", {0x0457}}, {"sy", {0x045A}}, {"di", {0x0465}},
    };
    return rows;
}

}  // namespace

uint16_t language_id_for_locale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    size_t language_end = locale.find_first_of("_.@");
    // The language is everything before the first "_", "." or "@", or the whole string if none
    // appears. It is lower-cased, so "DE_at" gives "de".
    std::string language = locale.substr(0, language_end);
    for (char& c : language) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    std::string territory;
    // A territory exists only when the language is followed by "_". It ends at "." or "@" and is
    // upper-cased, so "de_at.UTF-8" gives "AT".
    if (language_end != std::string::npos && locale[language_end] == '_') {
        size_t end = locale.find_first_of(".@", language_end + 1);
        territory = locale.substr(language_end + 1, end == std::string::npos ? std::string::npos : end - language_end - 1);
        for (char& c : territory) {
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        }
    }
    // The modifier is everything after the first "@". It is not case-folded, so only lower-case
    // "latin" and "cyrillic" take effect below.
    size_t at = locale.find('@');
    std::string modifier = at == std::string::npos ? "" : locale.substr(at + 1);

    for (const LanguageRow& row : kLanguages) {
        if (language != row.iso) continue;
        uint16_t sub = row.default_sub;
        std::istringstream names(row.territories);
        std::string name;
        // Each whitespace-separated token takes the next index, "-" placeholders included. A
        // missing or unlisted territory keeps default_sub, so "de_BE" gives sublanguage 1, which
        // is 0x0407.
        for (uint16_t index = 1; names >> name; ++index) {
            if (!territory.empty() && name == territory) sub = index;
        }
        // For example, "sr_RS@latin" has no territory list, so it starts at default 3 and moves to
        // 2, giving 0x081A.
        if (row.primary == 0x1A && language == "sr" && modifier == "latin") sub = 2;
        if ((language == "az" || language == "uz") && modifier == "cyrillic") sub = 2;
        // "de_AT.UTF-8" finds AT third in its list, giving 3 << 10 | 0x07 = 0x0C07, which
        // language_code maps to "de". A bare "zh" uses default 2, giving 0x0804, which maps to
        // "ch".
        return uint16_t(sub << 10 | row.primary);
    }
    // For an unlisted language ("C", "POSIX", "" and the like) this returns 0, which language_code
    // turns into the "us" fallback.
    return 0;
}

const char* language_code(uint16_t language_id) {
    for (const CodeRow& row : code_rows()) {
        for (uint16_t id : row.ids) {
            if (id == language_id) return row.code;
        }
    }
    return "us";
}

std::string interface_locale() {
    // The first variable that is set and non-empty wins. A set but empty LC_ALL is skipped, and
    // the value is copied into the returned string.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "";
}

}  // namespace qnb
