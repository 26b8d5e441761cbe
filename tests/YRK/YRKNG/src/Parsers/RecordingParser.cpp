/*
 * Gathers messages in memory and parses test XML. Each call to load replaces the document, so node
 * pointers that element returned earlier must not be used after it.
 */
#include "RecordingParser.h"

void RecordingParser::reportMessage(yrkng::MessageSeverity_e severity, const std::string& message, bool withLine,
                                    int line) const {
  static const char* const names[] = {"", "Debug", "Info", "Warning", "Error", "Fatal"};
  messages.push_back(std::string(names[severity]) + ": " + message + (withLine ? " @" + std::to_string(line) : ""));
}

rapidxml_ns::xml_document<char>& RecordingParser::load(const std::string& source) {
  text = source;
  // rapidxml parses in place and its nodes point into this buffer, so it is a terminated, writable
  // copy that must live as long as the document; text keeps the source unaltered.
  buffer.assign(text.begin(), text.end());
  buffer.push_back('\0');
  document.clear();
  document.parse<7680>(buffer.data());
  setXmlText(text.c_str(), buffer.data());
  return document;
}

const yrkng::XmlNode* RecordingParser::element(const char* name) const {
  // Depth-first search for the first element of that name.
  std::vector<const yrkng::XmlNode*> stack = {&document};
  while (!stack.empty()) {
    const yrkng::XmlNode* node = stack.back();
    stack.pop_back();
    if (node->type() == rapidxml_ns::node_element && std::string(node->name()) == name) return node;
    std::vector<const yrkng::XmlNode*> children;
    for (const yrkng::XmlNode* child = node->first_node(); child != nullptr; child = child->next_sibling())
      children.push_back(child);
    // Pushed in reverse, so the first child is popped first and matches come in document order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return nullptr;
}
