// Platform information: the key table, the language codes, the system answers from prepared
// folders, and the environment commands.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files_test_support.h"
#include "runtime/files/language_table.h"
#include "runtime/files/platform_info.h"
#include "runtime/files/platform_queries.h"
#include "support/browser_platform.h"
#include "support/environment_changes.h"
#include "runtime/os/system_folders.h"

namespace qnb {
namespace {

using testing_files::ScratchDir;
using testing_files::write_file;

// True when the text has the shape: '9' a digit, '_' a space or digit, 'X' an upper-case hex
// digit, anything else itself.
bool has_shape(const std::string& text, const std::string& shape) {
    // A length mismatch fails at once, so each shape character pairs with exactly one text
    // character; "12:05" against "99:99" passes, while "1:05" fails here.
    if (text.size() != shape.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool digit = c >= '0' && c <= '9';
        // The shape character picks the test; any character other than '9', '_' or 'X' must match
        // itself, so the dashes and colons in a time stamp are checked exactly.
        bool ok = shape[i] == '9'   ? digit
                  : shape[i] == '_' ? (digit || c == ' ')
                  : shape[i] == 'X' ? (digit || (c >= 'A' && c <= 'F'))
                                    : c == shape[i];
        if (!ok) return false;
    }
    return true;
}

// Each locale name goes through language_id_for_locale and then language_code, so the table checks
// both steps together; names with no match, including "C", "POSIX", the empty string and unknown
// pairs, all end at "us".
TEST(PlatformInfo, LocaleNamesMapToTheTableCodes) {
    struct Case {
        const char* locale;
        const char* code;
    } cases[] = {
        {"en_US.UTF-8", "uk"},  // English (United States) is "uk" in this table
        {"en_GB.UTF-8", "en"},  {"en_AU", "en"},         {"en_IN", "us"},  // not in the table
        {"uk_UA.UTF-8", "uk"},  {"de_DE.UTF-8", "de"},   {"de_AT@euro", "de"},
        {"ja_JP.UTF-8", "jp"},  {"zh_TW.UTF-8", "ch"},   {"zh_CN.GB2312", "ch"},
        {"zh_HK", "zh"},        {"zh", "ch"},            {"es_ES.UTF-8", "es"},
        {"es_PR", "es"},        {"pt_BR", "pt"},         {"sr_RS", "sr"},
        {"sr_RS@latin", "sr"},  {"hr_HR", "hr"},         {"bs_BA", "us"},
        {"id_ID", "in"},        {"bn_IN", "be"},         {"kn_IN", "ka"},
        {"kok_IN", "kn"},       {"mr_IN", "ma"},         {"fr_CA.UTF-8", "fr"},
        {"nb_NO", "no"},        {"nn_NO", "no"},         {"ar_QA", "ar"},
        {"C", "us"},            {"POSIX", "us"},         {"", "us"},
        {"xx_YY", "us"},
    };
    for (const Case& c : cases) {
        // Labels any failing expectation with its locale, since the loop would otherwise report
        // only the mismatched code.
        SCOPED_TRACE(c.locale);
        EXPECT_STREQ(language_code(language_id_for_locale(c.locale)), c.code);
    }
    // The identifiers themselves for a few rows.
    EXPECT_EQ(language_id_for_locale("en_US"), 0x0409);
    // These rows pin the raw identifiers for a region variant, a second language and a modifier
    // form, not just the two-letter code they map to.
    EXPECT_EQ(language_id_for_locale("es_PR"), 0x500A);
    EXPECT_EQ(language_id_for_locale("ar_QA"), 0x4001);
    EXPECT_EQ(language_id_for_locale("sr_RS@latin"), 0x081A);
}

// The variables are set from weakest to strongest: LANG alone gives "en", LC_MESSAGES then
// overrides it to "uk", and LC_ALL overrides both to "jp"; the key's case changes each time to
// show it is matched without regard to case.
TEST(PlatformInfo, LocaleKeyFollowsTheEnvironment) {
    // Both overriding variables are cleared first, so values inherited from the test runner's
    // environment cannot hide LANG.
    qnb::test::unset_env("LC_ALL");
    qnb::test::unset_env("LC_MESSAGES");
    qnb::test::set_env("LANG", "en_GB.UTF-8");
    EXPECT_EQ(platform_info("LOCALE"), "en");
    qnb::test::set_env("LC_MESSAGES", "en_US.UTF-8");
    EXPECT_EQ(platform_info("locale"), "uk");
    qnb::test::set_env("LC_ALL", "ja_JP.UTF-8");
    EXPECT_EQ(platform_info("Locale"), "jp");
}

#ifdef _WIN32
// The empty key answers with the build's platform name, so the expected text is chosen by the same
// preprocessor tests the build uses.
constexpr const char* kPlatformName = "WINDOWS";
#elif defined(__EMSCRIPTEN__)
constexpr const char* kPlatformName = "WEB";
#else
constexpr const char* kPlatformName = "LINUX";
#endif

TEST(PlatformInfo, FixedKeysAndUnknownKeys) {
    EXPECT_EQ(platform_info(""), kPlatformName);
    EXPECT_EQ(platform_info("device"), "DESKTOP");
    // An unknown key answers "NO_DATA", while a GLEXT: query for an entry point that does not
    // exist, or one with no name, answers "0".
    EXPECT_EQ(platform_info("FOO"), "NO_DATA");
    EXPECT_EQ(platform_info("GLEXT:qnbNoSuchEntryPoint"), "0");
    EXPECT_EQ(platform_info("GLEXT:"), "0");
}

TEST(PlatformInfo, TimeKeysIgnoreCaseAndKeepTheirFormat) {
    const std::string stamp = "9999-99-99 99:99:99";
    // The two calls may straddle a second; one of three tries will not.
    bool same = false;
    // Two time queries can fall on either side of a second boundary, so up to three pairs are
    // tried and the loop stops at the first equal pair.
    for (int attempt = 0; attempt < 3 && !same; ++attempt) same = platform_info("time") == platform_info("TIME");
    EXPECT_TRUE(same);
    // Both the local and the UTC key must give digits with fixed dashes, a space and colons.
    EXPECT_TRUE(has_shape(platform_info("TIME").str(), stamp));
    EXPECT_TRUE(has_shape(platform_info("utctime").str(), stamp));
    // Fixed inputs pin the exact layout, including zero-padded month, day and time fields.
    EXPECT_EQ(time_text(1341479494, true), "2012-07-05 09:11:34");
    EXPECT_EQ(time_text(0, true), "1970-01-01 00:00:00");
}

TEST(PlatformInfo, MachineIdentifier) {
    EXPECT_EQ(machine_id_text(false, 0), "1EC5B019");  // the fixed fallback value, bytes reversed
    // With the first argument true, the second value drives the result; these two inputs differ
    // only in the lowest bit, and that bit shows up in the first two printed characters.
    EXPECT_EQ(machine_id_text(true, 0x194AD2F3), "00000000");
    EXPECT_EQ(machine_id_text(true, 0x194AD2F2), "01000000");

    ScratchDir dir;
    // The file holds four 8-digit hex words, and the expected value treats them as combined by
    // XOR: 1 ^ 2 ^ 4 ^ 0xF = 0x8.
    write_file(dir / "machine-id", "0000000100000002000000040000000f\n");
    uint32_t value = 0;
    ASSERT_TRUE(machine_id_value(dir / "machine-id", &value));
    EXPECT_EQ(value, 0x1u ^ 0x2u ^ 0x4u ^ 0xFu);
    // Non-hex text and a missing file both make machine_id_value return false.
    write_file(dir / "bad", "not hex at all!\n");
    EXPECT_FALSE(machine_id_value(dir / "bad", &value));
    EXPECT_FALSE(machine_id_value(dir / "missing", &value));

    // The live identifier is eight upper-case hex digits, and the key gives the same identifier
    // whatever its case.
    RtString id = platform_info("ID");
    EXPECT_TRUE(has_shape(id.str(), "XXXXXXXX"));
    EXPECT_EQ(platform_info("id"), id);
}

TEST(PlatformInfo, BatteryFromPowerSupplyFolders) {
    ScratchDir dir;
    // Builds one power-supply entry in the scratch folder: a type file always, and a capacity file
    // only when a value is given.
    auto supply = [&](const std::string& name, const std::string& type, const std::string& capacity) {
        std::filesystem::create_directories(dir / name);
        write_file(dir / (name + "/type"), type + "\n");
        if (!capacity.empty()) write_file(dir / (name + "/capacity"), capacity + "\n");
    };
    // A folder that does not exist reads as full charge.
    EXPECT_EQ(battery_percent(dir / "missing"), 100);
    supply("AC", "Mains", "");
    EXPECT_EQ(battery_percent(dir.path()), 100);  // no battery
    supply("BAT0", "Battery", "");
    EXPECT_EQ(battery_percent(dir.path()), 100);  // charge unknown
    supply("BAT1", "Battery", "57");
    EXPECT_EQ(battery_percent(dir.path()), 57);
    supply("BAT2", "Battery", "104");  // some firmware reports above 100
    // With BAT1 at 57 and BAT2 at 104, the answer stays 57; once BAT1 is removed, the 104 reading
    // does not show through and the answer is 100.
    EXPECT_EQ(battery_percent(dir.path()), 57);
    std::filesystem::remove_all(dir / "BAT1");
    EXPECT_EQ(battery_percent(dir.path()), 100);

    RtString battery = platform_info("BATTERY");
    // A length outside one to three gets a four-digit shape, which an empty answer fails on length
    // alone; the stoi check below then caps the number at 100.
    EXPECT_TRUE(has_shape(battery.str(), std::string(battery.length() >= 1 && battery.length() <= 3 ? battery.length() : 4, '9')));
    EXPECT_LE(std::stoi(battery.str()), 100);
}

TEST(PlatformInfo, UserFolders) {
#ifdef _WIN32
    GTEST_SKIP() << "the XDG user folders are Linux's; Windows answers from its known folders "
                    "(PlatformInfo.KnownFolders)";
#endif
    ScratchDir dir;
    std::string home = dir / "home";
    std::filesystem::create_directories(home + "/.config");
    // With no user-dirs file, the documents folder defaults to the home folder plus "/Documents".
    EXPECT_EQ(documents_folder(home, ""), home + "/Documents");
    // Comment lines are skipped, $HOME is replaced by the home folder, and the trailing slash is
    // dropped, so "$HOME/Papers/" becomes home + "/Papers".
    write_file(home + "/.config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papers/\"\n");
    EXPECT_EQ(documents_folder(home, ""), home + "/Papers");
    std::filesystem::create_directories(dir / "cfg");
    write_file(dir / "cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
    // When a config folder is given, its user-dirs file is read instead of home's .config, and an
    // absolute entry in it is used as written.
    EXPECT_EQ(documents_folder(home, dir / "cfg"), "/srv/docs");
    // With an empty home and no config folder, the answer is empty rather than a relative path.
    EXPECT_EQ(documents_folder("", ""), "");
    // data_home_folder uses its second argument when one is given, and home + "/.local/share"
    // otherwise.
    EXPECT_EQ(data_home_folder(home, ""), home + "/.local/share");
    EXPECT_EQ(data_home_folder(home, "/data"), "/data");
    EXPECT_EQ(data_home_folder("", ""), "");

    if (qnb::test::on_browser_platform()) {
        // A page has no desktop variables: both folders follow its home alone (whose own
        // user-dirs file, written above, names the documents folder).
        qnb::test::set_env("HOME", home.c_str());
        qnb::test::set_env("XDG_DATA_HOME", (dir / "data").c_str());
        qnb::test::set_env("XDG_CONFIG_HOME", (dir / "cfg").c_str());
        // APPDATA appends "Quenbit" to the home's data folder and creates it, even though
        // XDG_DATA_HOME was just set elsewhere.
        EXPECT_EQ(platform_info("APPDATA").str(), home + "/.local/share/Quenbit");
        EXPECT_TRUE(std::filesystem::is_directory(home + "/.local/share/Quenbit"));
        EXPECT_EQ(platform_info("DOCUMENTS").str(), home + "/Papers");
        return;
    }
    // APPDATA creates its folder once; asking again names the same folder.
    qnb::test::set_env("XDG_DATA_HOME", (dir / "data/nested").c_str());
    RtString first = platform_info("APPDATA");
    EXPECT_EQ(first.str(), dir / "data/nested/Quenbit");
    EXPECT_TRUE(std::filesystem::is_directory(first.str()));
    RtString second = platform_info("appdata");
    EXPECT_EQ(second, first);
    // The folder is still empty after the second query, so asking again creates nothing inside it.
    EXPECT_TRUE(std::filesystem::is_empty(first.str()));
    qnb::test::unset_env("XDG_DATA_HOME");

    qnb::test::set_env("HOME", home.c_str());
    qnb::test::set_env("XDG_CONFIG_HOME", (dir / "cfg").c_str());
    // With XDG_CONFIG_HOME set, DOCUMENTS reads that folder's user-dirs file, and its absolute
    // entry wins over home's "$HOME/Papers".
    EXPECT_EQ(platform_info("DOCUMENTS"), "/srv/docs");
}

TEST(PlatformInfo, TempKey) {
    qnb::test::set_env("TEMP", "/var/tmp/mine");
    // TEMP is consulted first, and its value comes back unchanged.
    EXPECT_EQ(platform_info("temp"), "/var/tmp/mine");
    qnb::test::unset_env("TEMP");
#ifdef _WIN32
    GTEST_SKIP() << "the fallbacks after TEMP ($TMPDIR, /tmp) are Linux's; Windows asks GetTempPathW";
#endif
    qnb::test::set_env(qnb::os::temp_folder_variable(), "/scratch/");
    // Without TEMP, the platform's temp variable is used with its trailing slash dropped; with
    // neither set, the answer is "/tmp".
    EXPECT_EQ(platform_info("TEMP"), "/scratch");
    qnb::test::unset_env(qnb::os::temp_folder_variable());
    EXPECT_EQ(platform_info("TEMP"), "/tmp");
}

// These three callbacks are what register_program_info hands to the COMPILED, HostID and VERSION
// keys below.
const char* test_compiled() { return QNB_BUILD_STAMP; }
const char* test_host_id() { return "0A1B2C3D"; }
const char* test_version() { return "001.002"; }

TEST(PlatformInfo, ProgramSuppliedTexts) {
    EXPECT_EQ(platform_info("COMPILED"), "NO_DATA");  // nothing registered yet
    register_program_info(test_compiled, test_host_id, test_version);
    std::string compiled = platform_info("compiled").str();
    // After a three-letter month abbreviation, the stamp must hold a space-padded day, a
    // four-digit year, a dash and a colon-separated time.
    EXPECT_TRUE(has_shape(compiled.substr(3), " _9 9999-99:99:99")) << compiled;
    EXPECT_NE(std::string("JanFebMarAprMayJunJulAugSepOctNovDec").find(compiled.substr(0, 3)), std::string::npos);
    EXPECT_EQ(platform_info("HostID"), "0A1B2C3D");
    EXPECT_EQ(platform_info("VERSION"), "001.002");
    // Registering null callbacks clears them, so VERSION goes back to "NO_DATA".
    register_program_info(nullptr, nullptr, nullptr);
    EXPECT_EQ(platform_info("VERSION"), "NO_DATA");
}

TEST(PlatformInfo, Environment) {
    // An unset variable reads as an empty string.
    EXPECT_EQ(get_environment("QNB_SURELY_UNSET_VARIABLE"), "");
    set_environment("QNB_TEST_VARIABLE", "a value=with equals");
    EXPECT_EQ(get_environment("QNB_TEST_VARIABLE"), "a value=with equals");
    // The empty name returns every variable as NAME=value lines, each ending in a newline; a value
    // containing '=' comes back whole.
    std::string all = get_environment("").str();
    EXPECT_NE(all.find("QNB_TEST_VARIABLE=a value=with equals\n"), std::string::npos);
    EXPECT_EQ(all.back(), '\n');
    // Setting an empty value removes the variable, so it no longer appears in the full listing.
    set_environment("QNB_TEST_VARIABLE", "");
    EXPECT_EQ(get_environment("QNB_TEST_VARIABLE"), "");
    EXPECT_EQ(get_environment("").str().find("QNB_TEST_VARIABLE="), std::string::npos);
    set_environment("BAD=NAME", "x");  // ignored
    // Nothing named "BAD" appears, so the name was not split at its '='.
    EXPECT_EQ(get_environment("BAD"), "");
}

}  // namespace
}  // namespace qnb
