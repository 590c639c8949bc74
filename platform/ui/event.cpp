/*
 * Keeps an event's parameters in a vector with at most one entry per name, each entry holding a
 * type and two pointer-sized values. The setters all go through SetPair and the typed getters
 * through Find, so a value must be read under the same name and type it was set with. Single
 * values fill only the first slot, while commands and points use both.
 */
#include "platform/ui/event.h"

#include <algorithm>
#include <chrono>

namespace platform::ui {

Event::Event(uint32_t eventClass, uint32_t kind, uint32_t attributes)
    : class_(eventClass), kind_(kind), attributes_(attributes) {
  using namespace std::chrono;
  time_ = duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Event::SetPair(uint32_t name, uint32_t type, intptr_t first, intptr_t second) {
  for (Parameter& parameter : parameters_) {
    if (parameter.name == name) {
      // The type is replaced too: a name set as kTypeLong and then as kTypePoint no longer reads
      // as a long.
      parameter = {name, type, first, second};
      return;
    }
  }
  parameters_.push_back({name, type, first, second});
}

const Event::Parameter* Event::Find(uint32_t name, uint32_t type) const {
  for (const Parameter& parameter : parameters_) {
    // Names are unique, so the first match settles it, even when its type is wrong. The pointer
    // returned goes into the vector and lasts only until a parameter is added or removed.
    if (parameter.name == name)
      return parameter.type == type ? &parameter : nullptr;
  }
  return nullptr;
}

void Event::SetParameter(uint32_t name, uint32_t type, intptr_t value) { SetPair(name, type, value, 0); }

bool Event::GetParameter(uint32_t name, uint32_t type, intptr_t* value) const {
  const Parameter* parameter = Find(name, type);
  // On failure the output is left untouched, so a caller's default survives.
  if (parameter == nullptr)
    return false;
  *value = parameter->first;
  return true;
}

bool Event::HasParameter(uint32_t name) const {
  return std::any_of(parameters_.begin(), parameters_.end(),
                     [name](const Parameter& parameter) { return parameter.name == name; });
}

void Event::RemoveParameter(uint32_t name) {
  std::erase_if(parameters_, [name](const Parameter& parameter) { return parameter.name == name; });
}

void Event::SetCommand(const CommandRecord& command) {
  // Attributes go first and the id second; GetCommand relies on that order.
  SetPair(kEventParamDirectObject, kTypeCommand, command.attributes, command.commandID);
}

bool Event::GetCommand(CommandRecord* command) const {
  const Parameter* parameter = Find(kEventParamDirectObject, kTypeCommand);
  if (parameter == nullptr)
    return false;
  command->attributes = static_cast<uint32_t>(parameter->first);
  command->commandID = static_cast<uint32_t>(parameter->second);
  return true;
}

void Event::SetPoint(uint32_t name, Point point) { SetPair(name, kTypePoint, point.x, point.y); }

bool Event::GetPoint(uint32_t name, Point* point) const {
  const Parameter* parameter = Find(name, kTypePoint);
  if (parameter == nullptr)
    return false;
  point->x = static_cast<int>(parameter->first);
  point->y = static_cast<int>(parameter->second);
  return true;
}

}  // namespace platform::ui
