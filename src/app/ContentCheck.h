#pragma once
// `carpet-rally content check [--content DIR]`: every scene and template under the content folder
// is loaded; each scene is also brought to life headless for a few frames. Every problem is one
// line on `out` ("scenes/LevelEasy1.json: ..."), and the result is 0 only when there is none.
// Used by tools/test.sh on the shipped content, and by anyone who makes levels outside the tree.
#include <iosfwd>
#include <string>

namespace cr {

struct ContentCheckOptions {
  std::string contentDir;  // empty: the shipped content
  int frames = 5;          // frames each scene runs after it comes to life
};

// Returns the number of problems found (0: the content is sound).
int checkContent(const ContentCheckOptions& options, std::ostream& out);

}  // namespace cr
