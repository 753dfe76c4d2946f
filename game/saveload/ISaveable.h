#pragma once
#include <string>

#include "game/saveload/SaveRecord.h"

namespace Assets::Scripts {

// A scene object whose state survives a save: the save driver collects every
// component implementing this, in hierarchy order, inactive ones included.
class ISaveable {
public:
    virtual ~ISaveable() = default;
    // The object's record; SaveRecord::Null() for none.
    virtual SaveRecord OnSave() = 0;
    // Restores the object from SaveLoadGameHandle::LoadGameDataByKey(GetKey()); nothing when that is empty.
    virtual void OnLoad() = 0;
    // Unique within its scene; two objects with one key share one record.
    virtual std::string GetKey() = 0;
};

}  // namespace Assets::Scripts
