#include "mibc/registration_path.h"

namespace mibc {

const char* rootName(std::int32_t number) {
  switch (number) {
    case 0:
      return "ccitt";
    case 1:
      return "iso";
    case 2:
      return "joint-iso-ccitt";
    default:
      return nullptr;
  }
}

std::string numberedNodeName(const std::string& parent, std::int32_t number) {
  return parent + "_" + std::to_string(number);
}

std::optional<RegistrationPath> registrationPath(const std::vector<OidComponent>& components, std::int32_t line) {
  if (components.size() < 2) return std::nullopt;
  RegistrationPath path;
  const OidComponent& first = components.front();
  if (first.label) {
    path.parent = *first.label;
  } else if (const char* root = rootName(first.subid)) {
    path.parent = root;
  } else {
    return std::nullopt;
  }
  // Room for the inner nodes and the registered node after them, which a caller may add.
  if (components.size() > 2) path.nodes.reserve(components.size() - 1);
  for (std::size_t k = 1; k + 1 < components.size(); ++k) {
    const OidComponent& component = components[k];
    // A name alone says nothing about where the node lies below the one before it.
    if (component.subid == -1) return std::nullopt;
    MibObject& node = path.nodes.emplace_back(kNumberedNode);
    node.name = component.label ? *component.label : numberedNodeName(path.parent, component.subid);
    node.parent = std::move(path.parent);
    node.subid = component.subid;
    node.line = line;
    path.parent = node.name;
  }
  return path;
}

}  // namespace mibc
