// The way a registration value leads from its first component to the node it registers.
//
// A value such as { iso org(3) dod(6) 1 } or { transmission 94 2 } names the parent of the
// defined node by all its components but the last: the first is a node known by its name, or
// one of the three roots by its number (0 ccitt, 1 iso, 2 joint-iso-ccitt); each further one
// is the node below the one before it, given by a name and a number (org(3)) or by its number
// alone (94). The compiled output knows only { parent number }, so each component between the
// first and the last becomes a node record of its own: a named one under its name, one given
// by its number alone under the name numberedNodeName makes for it.
#ifndef QV_MIBC_REGISTRATION_PATH_H_
#define QV_MIBC_REGISTRATION_PATH_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mibc/mib_object.h"

namespace mibc {

// One component of a registration value: a number, a label, or a label with a number.
struct OidComponent {
  std::int32_t subid = -1;  // -1: no number
  std::optional<std::string> label;
};

// Returns the name of the root with that number (0 ccitt, 1 iso, 2 joint-iso-ccitt), or null.
const char* rootName(std::int32_t number);

// Returns the name of the node numbered number below parent that a value gives without a
// name: the parent's name, "_" and the number (transmission_94, then transmission_94_2 one
// level further down). SMI names consist of letters, digits and hyphens only, so no module
// can define a name of this form.
std::string numberedNodeName(const std::string& parent, std::int32_t number);

// The parent of a registered node and the nodes on the way to it, topmost first.
struct RegistrationPath {
  std::string parent;
  std::vector<MibObject> nodes;
};

// Follows components[0] to components[size - 2], the last one being the registered node's
// own. Each inner component becomes a record of kind kNumberedNode, named by its label or,
// given by its number alone, by numberedNodeName; all carry line. Returns nothing when there
// are fewer than two components, the first is neither a name nor a root's number, or an
// inner one has no number.
std::optional<RegistrationPath> registrationPath(const std::vector<OidComponent>& components, std::int32_t line);

}  // namespace mibc

#endif  // QV_MIBC_REGISTRATION_PATH_H_
