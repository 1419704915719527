#pragma once

#include <memory>
#include <string>

#include "scene/element.h"

// Helpers for writing a window's composition as a list of elements, one line each.
namespace tavimora::scene {

// Adds a new element of kind T under `parent` with its box and visibility.
template <typename T>
T* AddElement(Element& parent, std::string name, Box box, bool visible = true) {
  T* element = parent.Add(std::make_unique<T>(std::move(name)));
  element->SetPosition(box.x, box.y);
  element->SetSize(box.width, box.height);
  element->SetVisible(visible);
  return element;
}

inline Image* AddImage(Element& parent, std::string name, Box box, const Picture& picture,
                       bool visible = true) {
  Image* image = AddElement<Image>(parent, std::move(name), box, visible);
  image->SetPicture(picture);
  return image;
}

struct TextStyle {
  std::string font_family;
  float font_size = 12;
  Argb color = 0xFF000000;
  TextAlign align = TextAlign::Center;
};

inline Text* AddText(Element& parent, std::string name, Box box, std::string text,
                     const TextStyle& style) {
  Text* element = AddElement<Text>(parent, std::move(name), box);
  element->SetText(std::move(text));
  element->font_family = style.font_family;
  element->font_size = style.font_size;
  element->color = style.color;
  element->align = style.align;
  return element;
}

}  // namespace tavimora::scene
