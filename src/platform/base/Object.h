#pragma once

#include "platform/base/SharedRoot.h"

#include <string>

namespace base {

class ClassInfo;
class KeyedArchiver;
class KeyedUnarchiver;

// Root of the system's classes that take part in the object model: class
// look-up by name, kind-of tests, property tables and archiving.
//
// Classes declare themselves with the macros of ClassInfo.h, which give them
// staticClassInfo() and the classInfo() override.
class Object : public SharedRoot {
public:
    virtual ~Object() = default;

    static const ClassInfo& staticClassInfo();
    virtual const ClassInfo& classInfo() const;

    bool isKindOf(const ClassInfo& cls) const;
    template <class T> bool isKindOf() const { return isKindOf(T::staticClassInfo()); }

    virtual bool isEqual(const Object& other) const { return this == &other; }
    virtual std::string description() const;

    // Archiving. A class that can be archived answers true; the default
    // coding writes and reads every property of the class chain's tables
    // under its name. Classes add or narrow what they keep by overriding.
    virtual bool supportsCoding() const { return false; }
    virtual void encodeWithCoder(KeyedArchiver& coder) const;
    virtual void initWithCoder(const KeyedUnarchiver& coder);
};

} // namespace base
