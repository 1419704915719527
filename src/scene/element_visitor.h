#pragma once

namespace tavimora::scene {

class Image;
class Text;
class TrackBar;
class ProgressBar;
class Rectangle;

// Meets each element as the kind that it draws as: a renderer's one way to choose how to draw
// it. A switch is met as the image it shows; layouts draw nothing of their own and are not
// met at all.
class ElementVisitor {
 public:
  virtual ~ElementVisitor() = default;
  virtual void Visit(const Image& image) = 0;
  virtual void Visit(const Text& text) = 0;
  virtual void Visit(const TrackBar& bar) = 0;
  virtual void Visit(const ProgressBar& bar) = 0;
  virtual void Visit(const Rectangle& rectangle) = 0;
};

}  // namespace tavimora::scene
