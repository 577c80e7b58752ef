#include "files/method_slots.h"

#include <string>

std::string MethodMenuLabel(const ConfigRecord& config, int slot) {
  return "&" + std::to_string(config.MethodCount - slot) + " - " +
         config.MethodNames[slot].Get();
}

bool InsertMethodSlot(ConfigRecord& config, const MethodRecord& method, std::string_view name) {
  if (config.MethodCount >= MaxMethods - 1) return false;
  ++config.MethodCount;
  for (int j = config.MethodCount; j >= 1; --j) {
    config.StoredMethods[j] = config.StoredMethods[j - 1];
    config.MethodNames[j] = config.MethodNames[j - 1];
  }
  config.StoredMethods[0] = method;
  config.MethodNames[0].Set(name);
  config.MethodIndex = 0;
  return true;
}

bool DeleteMethodSlot(ConfigRecord& config, int number) {
  if (config.MethodCount == 0) return false;
  if (number < 0 || number > config.MethodCount) return false;
  const int k = config.MethodCount - number;
  for (int i = k; i < config.MethodCount; ++i) {
    config.StoredMethods[i] = config.StoredMethods[i + 1];
    config.MethodNames[i] = config.MethodNames[i + 1];
  }
  --config.MethodCount;
  if (config.MethodIndex > config.MethodCount) --config.MethodIndex;
  return true;
}
