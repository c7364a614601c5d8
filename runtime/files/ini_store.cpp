// The INI store: parsing, lookups, updates and write-back.
#include "runtime/files/ini_store.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/files/file_system.h"
#include "runtime/files/memory_file.h"
#include "runtime/files/name_resolution.h"
#include "runtime/files/text_lines.h"
#include "runtime/os/replacing_file.h"

namespace qnb {

namespace {

// Once stored, a value is never empty: parsing skips empty values and ini_put removes an entry
// instead of storing "".
struct Entry {
    std::string key;
    std::string value;
};

struct Section {
    std::string name;
    std::vector<Entry> entries;
};

// Holds sections in file order. dirty is set only by ini_put and cleared by ini_open or by a
// successful write-back.
struct IniStore {
    RtString file_name;
    std::vector<Section> sections;
    bool dirty = false;
};

// Created on first use, which also registers the exit-time write-back. The object is never freed,
// so it is still alive when that handler runs.
IniStore& store() {
    static IniStore* instance = [] {
        std::atexit([] { ini_write_back(); });
        return new IniStore();
    }();
    return *instance;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool ends_name(char c) { return is_blank(c) || c == '='; }

// Equality with ASCII case ignored. Names of different lengths are never equal.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The first section with a matching name wins. The returned pointer points into the vector and
// stays valid only until the next section is added.
Section* find_section(std::string_view name) {
    for (Section& section : store().sections) {
        if (same_name(section.name, name)) return &section;
    }
    return nullptr;
}

void parse_into_store(const std::vector<std::string>& lines) {
    std::string current;  // keys before the first header belong to a nameless section
    Section* open = nullptr;
    for (const std::string& line : lines) {
        size_t i = 0;
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size() || line[i] == ';') continue;
        // For a header, the name ends at a blank or "=", and then one trailing "]" is dropped.
        // "[Main]" gives "Main]" and then "Main", while "[ My Section ]" gives only "My".
        if (line[i] == '[') {
            ++i;
            while (i < line.size() && is_blank(line[i])) ++i;
            size_t start = i;
            while (i < line.size() && !ends_name(line[i])) ++i;
            current.assign(line, start, i - start);
            if (!current.empty() && current.back() == ']') current.pop_back();
            // The section exists only once an entry lands in it.
            open = nullptr;
            continue;
        }
        // The key ends at a blank or "=". A line with no "=" after the key and its blanks is
        // dropped, and "=x" gives an empty key.
        size_t key_start = i;
        while (i < line.size() && !ends_name(line[i])) ++i;
        std::string key(line, key_start, i - key_start);
        while (i < line.size() && is_blank(line[i])) ++i;
        if (i == line.size() || line[i] != '=') continue;
        ++i;
        while (i < line.size() && is_blank(line[i])) ++i;
        // Trailing control bytes such as the CR of CRLF are removed, but trailing spaces are kept.
        // A line whose value ends up empty is dropped.
        size_t end = line.size();
        while (end > i && uint8_t(line[end - 1]) < 32) --end;
        if (end == i) continue;
        // The section is created on its first entry. A header repeated in the file starts a second
        // Section with the same name, and lookups see only the first.
        if (open == nullptr) {
            store().sections.push_back(Section{current, {}});
            open = &store().sections.back();
        }
        open->entries.push_back(Entry{std::move(key), line.substr(i, end - i)});
    }
}

}  // namespace

void ini_write_back() {
    IniStore& ini = store();
    if (!ini.dirty || ini.file_name.empty() || is_memory_file_name(ini.file_name)) return;
    std::string text;
    for (const Section& section : ini.sections) {
        if (section.entries.empty()) continue;  // a section whose keys were all removed vanishes
        // A nameless section is written as "[]", which parsing reads back as the empty name.
        text += "[" + section.name + "]\r\n";
        for (const Entry& entry : section.entries) text += entry.key + "=" + entry.value + "\r\n";
    }
    // Failure is silent and keeps the data in memory.
    if (os::replace_file(system_path(ini.file_name).str(), text.data(), text.size(), os::Durability::kFlushedToDisk)) ini.dirty = false;
}

void ini_open(const RtString& file_name) {
    IniStore& ini = store();
    // Pending changes to the previous file are written before the store is cleared, so they are
    // not lost.
    ini_write_back();
    ini.sections.clear();
    ini.dirty = false;
    ini.file_name = file_name;
    std::vector<uint8_t> bytes;
    // When the file is missing or unreadable, the store stays empty but file_name is kept, so
    // later ini_put calls and the write-back create the file.
    if (file_name.empty() || !read_whole_file(file_name, bytes)) return;
    parse_into_store(split_text_lines(bytes.data(), bytes.size()));
}

RtString ini_get(const RtString& section, const RtString& key, const RtString& default_value) {
    Section* found = find_section(section.view());
    if (found != nullptr) {
        for (const Entry& entry : found->entries) {
            if (same_name(entry.key, key.view())) return RtString(entry.value);
        }
    }
    return default_value;
}

void ini_put(const RtString& section, const RtString& key, const RtString& value) {
    IniStore& ini = store();
    Section* found = find_section(section.view());
    // A missing section is added even when the value is empty. It then stays empty, and write-back
    // skips it.
    if (found == nullptr) {
        ini.sections.push_back(Section{section.str(), {}});
        found = &ini.sections.back();
    }
    std::vector<Entry>& entries = found->entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!same_name(entries[i].key, key.view())) continue;
        if (value.empty()) {
            // The last entry takes the removed one's place.
            if (i + 1 != entries.size()) entries[i] = std::move(entries.back());
            entries.pop_back();
        } else {
            entries[i].value = value.str();
        }
        ini.dirty = true;
        return;
    }
    // Removing a key that does not exist changes nothing and leaves dirty as it was.
    if (value.empty()) return;
    entries.push_back(Entry{key.str(), value.str()});
    ini.dirty = true;
}

}  // namespace qnb
