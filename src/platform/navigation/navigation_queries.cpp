// Questions asked of the mesh: the nearest point on it, and the way from one point to another.
#include <algorithm>
#include <vector>

#include "platform/navigation/navigation_impl.h"

namespace platform {

using navigation_detail::kMaxPathPolys;

// Searches boxes that grow fourfold up to maxDistance: 1, 4, 16, 64 by default, or 1 and 2 for a
// limit of 2. Vertical reach is at least 2 throughout. Returns 0 when there is no query object or
// nothing is found.
dtPolyRef NavigationService::Impl::Nearest(const glm::vec3& p, float* out, float maxDistance) const {
  if (!query) return 0;
  const float center[3] = {p.x, p.y, p.z};
  for (float r = 1.0f;; r *= 4.0f) {
    const float e = std::min(r, maxDistance);
    const float extents[3] = {e, std::max(2.0f, e), e};
    dtPolyRef ref = 0;
    // Success with a zero reference means nothing was found.
    if (dtStatusSucceed(query->findNearestPoly(center, extents, &filter, &ref, out)) && ref) return ref;
    if (e >= maxDistance) return 0;
  }
}

std::optional<glm::vec3> NavigationService::SamplePosition(const glm::vec3& point, float maxDistance) {
  impl_->Refresh(false);
  float p[3];
  if (!impl_->Nearest(point, p, std::max(0.01f, maxDistance))) return std::nullopt;
  const glm::vec3 found(p[0], p[1], p[2]);
  // The search covers a box, whose corners lie beyond maxDistance, so the true distance is checked
  // again.
  if (glm::distance(found, point) > maxDistance) return std::nullopt;
  return found;
}

std::vector<glm::vec3> NavigationService::FindPath(const glm::vec3& from, const glm::vec3& to) {
  impl_->Refresh(false);
  std::vector<glm::vec3> out;
  Impl& im = *impl_;
  float start[3], end[3];
  const dtPolyRef startRef = im.Nearest(from, start, 4.0f);
  const dtPolyRef endRef = im.Nearest(to, end);
  // This also covers a missing query object, for which Nearest returns 0, so im.query can be used
  // below.
  if (!startRef || !endRef) return out;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  if (dtStatusFailed(im.query->findPath(startRef, endRef, start, end, &im.filter, path, &n, kMaxPathPolys)) || n == 0)
    return out;
  // The path stopped short of the goal; the end is pulled onto its last polygon so the corners
  // finish at a reachable point.
  if (path[n - 1] != endRef) im.query->closestPointOnPoly(path[n - 1], end, end, nullptr);
  std::vector<float> corners(static_cast<std::size_t>(kMaxPathPolys) * 3);
  int count = 0;
  im.query->findStraightPath(start, end, path, n, corners.data(), nullptr, nullptr, &count, kMaxPathPolys);
  for (int i = 0; i < count; ++i) out.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  return out;
}

}  // namespace platform
