#pragma once

#include <cstdint>
#include <string>

namespace sims {

class BlockDefinition;

// How a pointing block names its block definition: by the name of a
// predefined block, by index among the timeline's block definitions, by a
// direct pointer, or not at all (a slew).
class BlockReference {
public:
  enum ReferenceKind_e : int32_t { BY_NAME = 0, BY_INDEX = 1, BY_DEFINITION = 2, SLEW = 3 };
  // A slew between nadir pointings, and the ordinary slew.
  enum class SlewType_e : int32_t { NADIR_SLEW = 0, SLEW = 1 };

  explicit BlockReference(const char* name);
  explicit BlockReference(int index);
  explicit BlockReference(BlockDefinition* definition);
  explicit BlockReference(SlewType_e slewType);
  BlockReference();
  BlockReference(const BlockReference& other) = default;
  BlockReference& operator=(const BlockReference& other) = default;
  virtual ~BlockReference();

  int getBlockReference() const { return referenceKind; }
  const char* getReferenceBlockName() const { return referenceBlockName.c_str(); }
  int getReferenceBlockIndex() const { return referenceBlockIndex; }
  BlockDefinition* getReferenceBlockDefinition() const { return blockDefinition; }
  BlockDefinition* getBlockDefinition() const { return blockDefinition; }
  SlewType_e getSlewType() const { return slewType; }
  // Only the slew type changes; the kind stays.
  void setSlewTypeRef(SlewType_e type) { slewType = type; }

private:
  int32_t referenceKind;
  std::string referenceBlockName;
  int32_t referenceBlockIndex = -1;
  BlockDefinition* blockDefinition = nullptr;
  SlewType_e slewType = SlewType_e::NADIR_SLEW;
};

}  // namespace sims
