// The kinds of MIB tokens. The numbers are stored in the parser's records and decide how
// definitions are written out, so they never change.
#ifndef QV_MIBC_TOKEN_KIND_H_
#define QV_MIBC_TOKEN_KIND_H_

namespace mibc {

enum TokenKind : int {
  CONTINUE = -1,  // OBJECT and OCTET, which start the two-word keywords
  END_OF_FILE = 0,
  LABEL = 1,  // every token that is not a keyword
  SYNTAX = 3,
  OBJECT_IDENTIFIER = 4,
  OCTET_STRING = 5,
  INTEGER = 6,  // also Integer32
  NETWORK_ADDRESS = 7,
  IP_ADDRESS = 8,
  COUNTER = 9,  // also Counter32
  GAUGE = 10,   // also Gauge32
  TIME_TICKS = 11,
  OPAQUE = 12,
  NULL_TYPE = 13,  // the keyword NULL
  SEQUENCE = 14,
  OF = 15,  // also the kind of a SEQUENCE OF syntax
  OBJECT_TYPE = 16,
  ACCESS = 17,  // also MAX-ACCESS
  READ_ONLY = 18,
  READ_WRITE = 19,
  WRITE_ONLY = 20,
  NOT_ACCESSIBLE = 21,
  STATUS = 22,
  MANDATORY = 23,  // also current
  OPTIONAL = 24,
  OBSOLETE = 25,
  BRACE = 26,  // { and }
  ASSIGN = 27,  // ::=
  DISPLAY_STRING = 28,
  DEPRECATED = 29,
  DESCRIPTION = 30,
  REFERENCE = 31,
  INDEX = 32,
  DEFVAL = 33,
  DEFINITIONS = 34,
  BEGIN = 35,
  END = 36,
  IMPORTS = 37,
  EXPORTS = 38,
  FROM = 39,
  PHYS_ADDRESS = 40,
  TRAP_TYPE = 41,
  ENTERPRISE = 42,
  VARIABLES = 43,
  MODULE_IDENTITY = 44,
  LAST_UPDATED = 45,
  ORGANIZATION = 46,
  CONTACT_INFO = 47,
  REVISION = 48,
  OBJECT_IDENTITY = 49,
  COUNTER64 = 51,
  UNSIGNED32 = 52,
  UNITS = 53,
  READ_CREATE = 54,
  AUGMENTS = 55,
  OBJECTS = 56,
  MODULE = 57,
  MANDATORY_GROUPS = 58,
  GROUP = 59,
  WRITE_SYNTAX = 60,
  MIN_ACCESS = 61,
  TEXTUAL_CONVENTION = 62,
  NOTIFICATION_TYPE = 63,
  OBJECT_GROUP = 64,
  MODULE_COMPLIANCE = 65,
  AGENT_CAPABILITIES = 66,
  PRODUCT_RELEASE = 67,
  SUPPORTS = 68,
  INCLUDES = 69,
  VARIATION = 70,
  CREATION_REQUIRES = 71,
  COMMA = 72,
  DISPLAY_HINT = 73,
  COMPLIANCE_OBJECT = 74,  // OBJECT standing alone, read with TF_COMPLIANCE
  BITS = 75,
  PAREN = 76,
  ACCESSIBLE_FOR_NOTIFY = 77,
  NOTIFICATION_GROUP = 78,
  NOTIFICATIONS = 79,
  // Reserved words no grammar rule uses; they cannot be used as names.
  TRAPSTART_WORD = 80,  // TRAPSTART:
  OBJECT_WORD = 81,     // OBJECT:
  HASH_TYPE = 82,
  HASH_SUMMARY = 83,
  HASH_ARGUMENTS = 84,
  HASH_SEVERITY = 85,
  HASH_GENERIC = 86,
  HASH_CATEGORY = 87,
  HASH_SOURCE_ID = 88,
  HASH_TIMEINDEX = 89,
  HASH_HELP = 90,
  HASH_HELPTAG = 91,
  HASH_STATE = 92,
  TRAPEND_WORD = 93,  // TRAPEND:
  HASH_SYMBOL = 94,
  LINE_WORD = 95,  // LINE:
  NOT_IMPLEMENTED = 96,
  // SMIv2 textual conventions known by name.
  MAC_ADDRESS = 97,
  TRUTH_VALUE = 98,
  TEST_AND_INCR = 99,
  AUTONOMOUS_TYPE = 100,
  INSTANCE_POINTER = 101,
  VARIABLE_POINTER = 102,
  ROW_POINTER = 103,
  ROW_STATUS = 104,
  TIME_STAMP = 105,
  TIME_INTERVAL = 106,
  DATE_AND_TIME = 107,
  STORAGE_TYPE = 108,
  TDOMAIN = 109,
  TADDRESS = 110,
};

// Returns whether kind is one of the textual conventions known by name (97 to 110).
inline bool isKnownConvention(int kind) { return kind >= MAC_ADDRESS && kind <= TADDRESS; }

}  // namespace mibc

#endif  // QV_MIBC_TOKEN_KIND_H_
