#pragma once
// Reading a stored form description (FormText.h) into a component, normally
// a form from its own constructor. In this order:
//
//   a. the root's own properties, in stored order, through their setters;
//   b. the children, in stored order: each is created by its class's factory
//      with the root as owner, named, put into the root's published field of
//      that name, given the enclosing object as parent, and given its
//      properties in stored order. A property that names another component
//      is not applied yet but recorded;
//   c. (while they are read, every component read has csLoading and
//      csReading set; csReading goes when its own text is done);
//   d. once all children are read, the recorded references are resolved
//      and applied;
//   e. then Loaded runs for each component in reading order: the root,
//      then each child in the order read.
//
// An event's value is the name of a published method of the root's class;
// it is bound with Event::Bind, so the handler goes quiet when the root dies.
//
// Bad input (a syntax error, an unknown class or property, a bad value, a
// missing 'end', a reference to no component) raises EReadError "Line n: ..."
// before anything is changed. An error raised by a constructor or setter
// while reading passes out unchanged after the components made by this read
// are destroyed again; an error raised by Loaded passes out as it is.

#include <string_view>

#include "platform/base/Component.h"

namespace dv {

void ReadComponentText(TComponent& root, std::string_view text);

}  // namespace dv
