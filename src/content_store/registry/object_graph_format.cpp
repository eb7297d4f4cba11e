/*
 * Turns tags into words for error texts, and for the type names of primitives that TypeName writes
 * into graphs. Changing a primitive's spelling here would therefore make the reader refuse graphs
 * written before.
 */
#include "content_store/registry/object_graph_format.h"

namespace Orvanta::SceneManagement::object_graph {

std::string_view TagName(Tag tag) {
  switch (tag) {
    case Tag::Null:
      return "null";
    case Tag::Boolean:
      return "Boolean";
    case Tag::SByte:
      return "SByte";
    case Tag::Byte:
      return "Byte";
    case Tag::Int16:
      return "Int16";
    case Tag::UInt16:
      return "UInt16";
    case Tag::Int32:
      return "Int32";
    case Tag::UInt32:
      return "UInt32";
    case Tag::Int64:
      return "Int64";
    case Tag::UInt64:
      return "UInt64";
    case Tag::Single:
      return "Single";
    case Tag::Double:
      return "Double";
    case Tag::String:
      return "String";
    case Tag::Record:
      return "a record";
    case Tag::List:
      return "a list";
    case Tag::Map:
      return "a map";
  }
  // Reached only by a value outside the enumerators, such as a byte cast to Tag unchecked.
  return "an unknown tag";
}

}  // namespace Orvanta::SceneManagement::object_graph
