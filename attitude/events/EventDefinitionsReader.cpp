#include "attitude/events/EventHandler.h"
#include "attitude/events/EventConfigParsing.h"

#include "attitude/config/StringUtils.h"

#include <rapidxml_ns/rapidxml_ns.hpp>

namespace sims {

namespace {

const char kDefinitionsContext[] = "When parsing event definitions";
const char kAggregateContext[] = "When parsing eventAggregate definition";

// The items of a comma-separated list, blanks around each removed and empty
// ones dropped, as (offset, length) pairs into the text.
std::vector<std::pair<std::size_t, std::size_t>> listItems(const char* text, std::size_t size) {
  std::vector<std::pair<std::size_t, std::size_t>> items;
  std::size_t start = 0;
  while (start <= size) {
    std::size_t end = start;
    while (end < size && text[end] != ',') ++end;
    std::size_t first = start;
    std::size_t last = end;
    while (first < last && text[first] == ' ') ++first;
    while (last > first && text[last - 1] == ' ') --last;
    if (last > first) items.emplace_back(first, last - first);
    start = end + 1;
  }
  return items;
}

}  // namespace

namespace {

// One member of an aggregate is read from the aggregate's element under its
// own name, with the object's (or the target's) reference narrowed to one item
// of the list for the life of this scope. The item stays a piece of the parsed
// text, so messages about it quote the line where it is written.
class ReferenceNarrowing {
 public:
  ReferenceNarrowing(FDXmlHandler::XmlAttribute* reference, const char* item, std::size_t size)
      : attribute(reference), text(reference->value()), length(reference->value_size()) {
    attribute->value(item, size);
  }
  ~ReferenceNarrowing() { attribute->value(text, length); }
  ReferenceNarrowing(const ReferenceNarrowing&) = delete;
  ReferenceNarrowing& operator=(const ReferenceNarrowing&) = delete;

 private:
  FDXmlHandler::XmlAttribute* attribute;
  const char* text;
  std::size_t length;
};

}  // namespace

bool EventHandler::parseEventDefinitions(const char* text) {
  if (text == nullptr || *text == '\0') return true;
  DocumentScope scope(*this);
  const XmlNode* document = openDocument(text, "Event definitions parse error: ");
  if (document == nullptr) {
    context(kDefinitionsContext);
    return false;
  }
  bool ok = true;
  if (!checkNode(document, {}, {{"eventDefinition", SUB_MANDATORY}}, DATA_NONE)) {
    context(kDefinitionsContext);
    ok = false;
  }
  const XmlNode* root = getChild(document, "eventDefinition");
  if (root == nullptr) return false;
  if (!checkNode(root, {},
                 {{"defaultSurface", SUB_OPTIONAL}, {"event", SUB_REPEATABLE}, {"eventAggregate", SUB_REPEATABLE}},
                 DATA_NONE)) {
    context(kDefinitionsContext);
    ok = false;
  }
  for (const XmlNode* child = root->first_node(); child != nullptr; child = child->next_sibling()) {
    if (isElementNamed(child, "defaultSurface")) {
      if (!readDefaultSurface(child)) ok = false;
    } else if (isElementNamed(child, "event")) {
      EventConfig_s record;
      if (parseEventConfig(child, record)) {
        eventConfigs.push_back(std::move(record));
      } else {
        ok = false;
      }
    } else if (isElementNamed(child, "eventAggregate")) {
      EventAggregate_s aggregate;
      EventConfig_s record;
      if (parseEventAggregate(child, aggregate, record)) {
        aggregates.push_back(std::move(aggregate));
        eventConfigs.push_back(std::move(record));
      } else {
        ok = false;
      }
    }
  }
  return ok;
}

// A surface read without fault replaces the default one, and stays even when
// it then cannot be resolved or evaluated.
bool EventHandler::readDefaultSurface(const XmlNode* node) {
  auto surface = std::make_unique<SurfaceDefinition>(registry);
  if (!parseSurfaceDef(node, *surface)) return false;
  defaultSurface = std::move(surface);
  if (!defaultSurface->resolveReference()) {
    infoAt("When resolving default surface", traceLine(node, false));
    return false;
  }
  if (!defaultSurface->evaluateDefinition()) {
    infoAt("When evaluating default surface", traceLine(node, false));
    return false;
  }
  return true;
}

bool EventHandler::parseEventAggregate(const XmlNode* node, EventAggregate_s& aggregate, EventConfig_s& record) {
  std::string contextText = kAggregateContext;
  bool failed = !checkNode(node, eventreader::identityAttributes(), eventreader::aggregateChildren(), DATA_NONE);
  const bool checked = !failed;

  std::string name;
  const XmlAttribute* nameAttribute = getAttribute(node, "name");
  if (nameAttribute != nullptr) {
    if (parseString(nameAttribute, name)) {
      contextText = "When parsing definition of event " + name;
      if (checked) {
        for (const auto& event : eventConfigs) {
          if (!StringUtils::equals(event.name, name, caseSensitiveReferences)) continue;
          errorAt("Event definition name " + name + " already found", traceLine(nameAttribute, true));
          failed = true;
        }
      }
    } else {
      failed = true;
    }
  }

  const XmlAttribute* typeAttribute = getAttribute(node, "type");
  if (typeAttribute == nullptr) return false;
  const std::string typeText = textOf(typeAttribute);
  const int typeLine = traceLine(typeAttribute, true);
  if (!StringUtils::equals(typeText, eventDefList[FULL_OBJ_IN_FOV].name, caseSensitiveAttributeValues)) {
    errorAt("Invalid event type " + typeText, typeLine);
    context("only FULL_OBJ_IN_FOV allowed in eventAggregate");
    return false;
  }
  if (failed) return false;

  initialiseEventConfig(record);
  record.name = name;
  record.type = FULL_OBJ_IN_FOV;
  record.aggregate = true;
  record.aggregateIndex = static_cast<int32_t>(aggregates.size());
  record.severity = SEVERITY_WARN;

  const XmlNode* object = getChild(node, "object");
  const XmlNode* target = getChild(node, "target");
  if (object != nullptr && target != nullptr) {
    errorAt("Both target and object defined", typeLine);
    context("Event type " + typeText + " requires a target and object that are mutually exclusive");
    return false;
  }
  if (object == nullptr && target == nullptr) {
    errorAt("No target or object defined", typeLine);
    context("Event type " + typeText + " requires one of target or object to be defined");
    return false;
  }
  const XmlNode* referring = object != nullptr ? object : target;
  const XmlAttribute* reference = getAttribute(referring, "ref");
  if (reference == nullptr) {
    errorAt("No reference defined for node", traceLine(referring, false));
    return false;
  }
  std::string referenceText;
  if (!parseString(reference, referenceText)) {
    context(contextText);
    return false;
  }

  // The parsed document is the handler's own copy: narrowing a reference in
  // place changes no text of the caller.
  XmlAttribute* narrowed = const_cast<XmlAttribute*>(reference);
  const char* listText = narrowed->value();
  for (const auto& [offset, size] : listItems(listText, narrowed->value_size())) {
    const std::string memberName = name + "_" + std::string(listText + offset, size);
    ReferenceNarrowing narrowing(narrowed, listText + offset, size);
    EventConfig_s memberRecord;
    if (readEventConfig(node, memberRecord, &memberName)) {
      aggregate.memberEvents.push_back(std::move(memberRecord));
    } else {
      context(contextText);
    }
  }
  return true;
}

bool EventHandler::parseEventConfig(const XmlNode* node, EventConfig_s& record) {
  return readEventConfig(node, record, nullptr);
}

bool EventHandler::installDefaultDirection(std::unique_ptr<DirectionDefinition>& field, double x, double y, double z,
                                           const char* resolveFailure, const char* evaluateFailure) {
  field.reset();
  auto direction = std::make_unique<DirectionDefinition>(registry);
  if (!direction->setCoordinates(x, y, z, std::string("SC"))) return false;
  field = std::move(direction);
  if (!field->resolveReference()) {
    context(resolveFailure);
    return false;
  }
  if (!field->evaluateDefinition()) {
    context(evaluateFailure);
    return false;
  }
  return true;
}

bool EventHandler::setDefaultBoresight(EventConfig_s& record) {
  return installDefaultDirection(record.boresight, 0.0, 0.0, 1.0, "When resolving default boresight direction",
                                 "When evaluating default boresight direction");
}

bool EventHandler::setDefaultRefAxis(EventConfig_s& record) {
  return installDefaultDirection(record.refAxis, 1.0, 0.0, 0.0, "When resolving default reference axis direction",
                                 "When evaluating default reference axis direction");
}

bool EventHandler::setDefaultPlaneX(EventConfig_s& record) {
  return installDefaultDirection(record.planeX, 1.0, 0.0, 0.0, "When resolving default plane X direction",
                                 "When evaluating default plane X direction");
}

bool EventHandler::setDefaultPlaneY(EventConfig_s& record) {
  return installDefaultDirection(record.planeY, 0.0, 1.0, 0.0, "When resolving default plane Y direction",
                                 "When evaluating default plane Y direction");
}

bool EventHandler::setRefAxis(EventConfig_s& record, std::unique_ptr<DirectionDefinition> direction) {
  record.refAxis = std::move(direction);
  if (record.refAxis == nullptr) return false;
  if (!record.refAxis->resolveReference()) {
    context("When resolving reference axis direction");
    return false;
  }
  if (!record.refAxis->evaluateDefinition()) {
    context("When evaluating reference axis direction");
    return false;
  }
  return true;
}

}  // namespace sims
