/*
 * Builds references of each kind; every constructor fixes the kind and fills just the field
 * belonging to it.
 */
#include "attitude/pointing/BlockReference.h"

namespace sims {

// A null name becomes an empty one, because constructing a std::string from a null pointer is
// undefined behaviour.
BlockReference::BlockReference(const char* name)
    : referenceKind(BY_NAME), referenceBlockName(name != nullptr ? name : "") {}

BlockReference::BlockReference(int index) : referenceKind(BY_INDEX), referenceBlockIndex(index) {}

BlockReference::BlockReference(BlockDefinition* definition) : referenceKind(BY_DEFINITION), blockDefinition(definition) {}

BlockReference::BlockReference(SlewType_e type) : referenceKind(SLEW), slewType(type) {}

BlockReference::BlockReference() : referenceKind(SLEW), slewType(SlewType_e::SLEW) {}

BlockReference::~BlockReference() = default;

}  // namespace sims
