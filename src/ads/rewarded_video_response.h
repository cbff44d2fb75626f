#pragma once

#include <functional>
#include <string>

#include "platform/scene/object.h"

namespace game {

// The answer to one rewarded-video request: a callback taking the result message. A requester
// passes one for success and one for failure; at most one of them is called per request.
using RewardedVieoResponse = std::function<void(const std::string&)>;

// A response bound to a component and one of its operations. It does nothing once the component
// is gone (a scene changed while the video ran).
template <class T>
RewardedVieoResponse BindResponse(T* target, void (T::*method)(const std::string&)) {
  platform::ObjectRef<T> ref(target);
  return [ref, method](const std::string& message) {
    if (T* t = ref.get()) (t->*method)(message);
  };
}

}  // namespace game
