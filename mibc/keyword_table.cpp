#include "mibc/keyword_table.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <iterator>

namespace mibc {
namespace {

// Ordered by kind number; entries sharing a kind follow each other.
constexpr Keyword kKeywords[] = {
    {"OBJECT", 6, CONTINUE},
    {"OCTET", 5, CONTINUE},
    {"SYNTAX", 6, SYNTAX},
    {"OBJECT IDENTIFIER", 17, OBJECT_IDENTIFIER},
    {"OCTET STRING", 12, OCTET_STRING},
    {"INTEGER", 7, INTEGER},
    {"Integer32", 9, INTEGER},
    {"NetworkAddress", 14, NETWORK_ADDRESS},
    {"IpAddress", 9, IP_ADDRESS},
    {"Counter", 7, COUNTER},
    {"Counter32", 9, COUNTER},
    {"Gauge", 5, GAUGE},
    {"Gauge32", 7, GAUGE},
    {"TimeTicks", 9, TIME_TICKS},
    {"Opaque", 6, OPAQUE},
    {"NULL", 4, NULL_TYPE},
    {"SEQUENCE", 8, SEQUENCE},
    {"OF", 2, OF},
    {"OBJECT-TYPE", 11, OBJECT_TYPE},
    {"ACCESS", 6, ACCESS},
    {"MAX-ACCESS", 10, ACCESS},
    {"read-only", 9, READ_ONLY},
    {"read-write", 10, READ_WRITE},
    {"write-only", 10, WRITE_ONLY},
    {"not-accessible", 14, NOT_ACCESSIBLE},
    {"STATUS", 6, STATUS},
    {"mandatory", 9, MANDATORY},
    {"current", 7, MANDATORY},
    {"optional", 8, OPTIONAL},
    {"obsolete", 8, OBSOLETE},
    {"{", 1, BRACE},
    {"}", 1, BRACE},
    {"::=", 3, ASSIGN},
    {"DisplayString", 13, DISPLAY_STRING},
    {"deprecated", 10, DEPRECATED},
    {"DESCRIPTION", 11, DESCRIPTION},
    {"REFERENCE", 9, REFERENCE},
    {"INDEX", 5, INDEX},
    {"DEFVAL", 6, DEFVAL},
    {"DEFINITIONS", 11, DEFINITIONS},
    {"BEGIN", 5, BEGIN},
    {"END", 3, END},
    {"IMPORTS", 7, IMPORTS},
    {"EXPORTS", 7, EXPORTS},
    {"FROM", 4, FROM},
    {"PhysAddress", 11, PHYS_ADDRESS},
    {"TRAP-TYPE", 9, TRAP_TYPE},
    {"ENTERPRISE", 10, ENTERPRISE},
    {"VARIABLES", 9, VARIABLES},
    {"MODULE-IDENTITY", 15, MODULE_IDENTITY},
    {"LAST-UPDATED", 12, LAST_UPDATED},
    {"ORGANIZATION", 12, ORGANIZATION},
    {"CONTACT-INFO", 12, CONTACT_INFO},
    {"REVISION", 8, REVISION},
    {"OBJECT-IDENTITY", 15, OBJECT_IDENTITY},
    {"Counter64", 9, COUNTER64},
    {"Unsigned32", 10, UNSIGNED32},
    {"UNITS", 5, UNITS},
    {"read-create", 11, READ_CREATE},
    {"AUGMENTS", 8, AUGMENTS},
    {"OBJECTS", 7, OBJECTS},
    {"MODULE", 6, MODULE},
    {"MANDATORY-GROUPS", 16, MANDATORY_GROUPS},
    {"GROUP", 5, GROUP},
    {"WRITE-SYNTAX", 12, WRITE_SYNTAX},
    {"MIN-ACCESS", 10, MIN_ACCESS},
    {"TEXTUAL-CONVENTION", 18, TEXTUAL_CONVENTION},
    {"NOTIFICATION-TYPE", 17, NOTIFICATION_TYPE},
    {"OBJECT-GROUP", 12, OBJECT_GROUP},
    {"MODULE-COMPLIANCE", 17, MODULE_COMPLIANCE},
    {"AGENT-CAPABILITIES", 18, AGENT_CAPABILITIES},
    {"PRODUCT-RELEASE", 15, PRODUCT_RELEASE},
    {"SUPPORTS", 8, SUPPORTS},
    {"INCLUDES", 8, INCLUDES},
    {"VARIATION", 9, VARIATION},
    {"CREATION-REQUIRES", 17, CREATION_REQUIRES},
    {"DISPLAY-HINT", 12, DISPLAY_HINT},
    {"BITS", 4, BITS},
    {"accessible-for-notify", 21, ACCESSIBLE_FOR_NOTIFY},
    {"NOTIFICATION-GROUP", 18, NOTIFICATION_GROUP},
    {"NOTIFICATIONS", 13, NOTIFICATIONS},
    {"TRAPSTART:", 10, TRAPSTART_WORD},
    {"OBJECT:", 7, OBJECT_WORD},
    {"#TYPE", 5, HASH_TYPE},
    {"#SUMMARY", 8, HASH_SUMMARY},
    {"#ARGUMENTS", 10, HASH_ARGUMENTS},
    {"#SEVERITY", 9, HASH_SEVERITY},
    {"#GENERIC", 8, HASH_GENERIC},
    {"#CATEGORY", 9, HASH_CATEGORY},
    {"#SOURCE_ID", 10, HASH_SOURCE_ID},
    {"#TIMEINDEX", 10, HASH_TIMEINDEX},
    {"#HELP", 5, HASH_HELP},
    {"#HELPTAG", 8, HASH_HELPTAG},
    {"#STATE", 6, HASH_STATE},
    {"TRAPEND:", 8, TRAPEND_WORD},
    {"#SYMBOL", 7, HASH_SYMBOL},
    {"LINE:", 5, LINE_WORD},
    {"not-implemented", 15, NOT_IMPLEMENTED},
    {"MacAddress", 10, MAC_ADDRESS},
    {"TruthValue", 10, TRUTH_VALUE},
    {"TestAndIncr", 11, TEST_AND_INCR},
    {"AutonomousType", 14, AUTONOMOUS_TYPE},
    {"InstancePointer", 15, INSTANCE_POINTER},
    {"VariablePointer", 15, VARIABLE_POINTER},
    {"RowPointer", 10, ROW_POINTER},
    {"RowStatus", 9, ROW_STATUS},
    {"TimeStamp", 9, TIME_STAMP},
    {"TimeInterval", 12, TIME_INTERVAL},
    {"DateAndTime", 11, DATE_AND_TIME},
    {"StorageType", 11, STORAGE_TYPE},
    {"TDomain", 7, TDOMAIN},
    {"TAddress", 8, TADDRESS},
};

// The per-entry arrays and the constructor's loop are sized by kEntries, so a keyword added
// without raising that constant stops the build instead of being left out of both indexes.
static_assert(std::size(kKeywords) == KeywordTable::kEntries);

}  // namespace

// The span views the constant array itself, so it stays valid for the whole run of the program.
std::span<const Keyword> keywordEntries() { return kKeywords; }

namespace {

constexpr int hashOf(std::string_view text) {
  int hash = 0;
  for (const char c : text) hash += static_cast<std::int8_t>(static_cast<unsigned char>(c));
  return hash;
}

constexpr std::int16_t kNone = -1;

// The bucket chains: each entry pushed on the front of its bucket's chain in table order.
struct Chains {
  std::array<std::int16_t, KeywordTable::kBuckets> heads;
  std::array<std::int16_t, KeywordTable::kEntries> next;
};

constexpr Chains kChains = [] {
  Chains chains{};
  chains.heads.fill(kNone);
  for (std::int16_t i = 0; i < KeywordTable::kEntries; ++i) {
    const int bucket = keywordBucket(hashOf(kKeywords[i].text));
    chains.next[i] = chains.heads[bucket];
    chains.heads[bucket] = i;
  }
  return chains;
}();

// The longest keyword; every length fits the bits of a length mask.
constexpr std::size_t kLongest = 21;
static_assert(kLongest < 32);

constexpr std::size_t kSlots = 512;

// Where a text starts looking in the lookup slots: its length, first, middle and last bytes,
// which set the keywords apart well enough that a name mostly meets an empty slot at once.
constexpr std::size_t slotOf(std::string_view text) {
  const std::size_t n = text.size();
  const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(text[i])); };
  return (n * 131 + byte(0) * 31 + byte(n / 2) * 7 + byte(n - 1)) & (kSlots - 1);
}

// The entries spread over slots (open addressing, a quarter full), and per first byte the
// lengths of the keywords that start with it, one bit each: most names start with a byte no
// keyword of their length starts with, and are turned away before anything is computed.
struct Lookup {
  std::array<std::int16_t, kSlots> slots;
  std::array<std::uint32_t, 256> lengthsByFirstByte;
};

constexpr Lookup kLookup = [] {
  Lookup lookup{};
  lookup.slots.fill(kNone);
  for (std::int16_t i = 0; i < KeywordTable::kEntries; ++i) {
    const std::string_view text = kKeywords[i].text;
    if (text.size() > kLongest) throw "a keyword longer than the length masks";
    lookup.lengthsByFirstByte[static_cast<unsigned char>(text[0])] |= std::uint32_t{1} << text.size();
    std::size_t slot = slotOf(text);
    while (lookup.slots[slot] != kNone) slot = (slot + 1) & (kSlots - 1);
    lookup.slots[slot] = i;
  }
  return lookup;
}();

// Whether the n bytes at a and b are the same, n at most 24: compared in words, the last
// one overlapping the one before it, rather than through a library call.
bool sameBytes(const char* a, const char* b, std::size_t n) {
  const auto load8 = [](const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  const auto load4 = [](const char* at) {
    std::uint32_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
  };
  if (n >= 8) {
    std::uint64_t differ = load8(a) ^ load8(b);
    if (n > 16) differ |= load8(a + 8) ^ load8(b + 8);
    if (n > 8) differ |= load8(a + n - 8) ^ load8(b + n - 8);
    return differ == 0;
  }
  if (n >= 4) return ((load4(a) ^ load4(b)) | (load4(a + n - 4) ^ load4(b + n - 4))) == 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace

int keywordHash(std::string_view text) { return hashOf(text); }

const Keyword* KeywordTable::find(std::string_view text) const {
  // The buckets decide nothing a direct look-up could not: every text is in the table once.
  const std::size_t n = text.size();
  if (n == 0 || n > kLongest) return nullptr;
  if ((kLookup.lengthsByFirstByte[static_cast<unsigned char>(text[0])] >> n & 1) == 0) return nullptr;
  for (std::size_t slot = slotOf(text); kLookup.slots[slot] != kNone; slot = (slot + 1) & (kSlots - 1)) {
    const Keyword& entry = kKeywords[kLookup.slots[slot]];
    if (n == static_cast<std::size_t>(entry.length) && sameBytes(text.data(), entry.text, n)) return &entry;
  }
  return nullptr;
}

std::vector<const Keyword*> KeywordTable::chain(int bucket) const {
  std::vector<const Keyword*> result;
  if (bucket < 0 || bucket >= kBuckets) return result;
  for (std::int16_t i = kChains.heads[bucket]; i != kNone; i = kChains.next[i]) result.push_back(&kKeywords[i]);
  return result;
}

}  // namespace mibc
