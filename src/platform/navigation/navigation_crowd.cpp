// The crowd: agents added to it and taken off, the crowd moved each step, and every agent's
// object kept where its agent is.
#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/scene/scene_object.h"

namespace platform {

using navigation_detail::kArrival;
using navigation_detail::kMaxAgents;
using navigation_detail::kMaxPathPolys;
using navigation_detail::kWarpDistance;

// ---------------------------------------------------------------- the crowd

void NavigationService::Impl::ResetCrowd() {
  // Throws away the crowd and with it all agent slots, so PlaceAgents must follow on every path,
  // also when there is no mesh.
  dtFreeCrowd(crowd);
  crowd = nullptr;
  if (nav) {
    crowd = dtAllocCrowd();
    // The second value is the largest agent radius the crowd allows for: twice the one the mesh
    // was built with, and at least 1.
    if (!crowd || !crowd->init(kMaxAgents, std::max(1.0f, used.agentRadius * 2.0f), nav)) {
      log::Error("navigation: the agent crowd could not be set up");
      dtFreeCrowd(crowd);
      crowd = nullptr;
    } else {
      dtObstacleAvoidanceParams p;
      // Starts from the crowd's defaults and changes only the sampling. The three slots get finer
      // in turn; `p` is carried along, so slot 2 still has the two rings set for slot 0. ParamsOf
      // picks slot 2.
      std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
      p.velBias = 0.5f;
      p.adaptiveDivs = 5;
      p.adaptiveRings = 2;
      p.adaptiveDepth = 1;
      crowd->setObstacleAvoidanceParams(0, &p);
      p.adaptiveDepth = 2;
      crowd->setObstacleAvoidanceParams(1, &p);
      p.adaptiveDivs = 7;
      p.adaptiveDepth = 3;
      crowd->setObstacleAvoidanceParams(2, &p);
    }
  }
  PlaceAgents();
}

void NavigationService::Impl::PlaceAgents() {
  for (NavMeshAgent* a : agents) {
    // The index came from a crowd that is gone, so it is dropped without a removeAgent. An agent
    // that was under way takes up its destination again inside Place.
    a->crowdIndex_ = -1;
    if (crowd) Place(*a, a->object()->position());
  }
}

dtCrowdAgentParams NavigationService::Impl::ParamsOf(NavMeshAgent& a) const {
  dtCrowdAgentParams ap;
  std::memset(&ap, 0, sizeof(ap));
  // The lower limits keep a zero or negative authored value from reaching the crowd.
  ap.radius = std::max(0.05f, a.radius);
  ap.height = std::max(0.1f, a.height);
  ap.maxAcceleration = std::max(0.1f, a.acceleration);
  ap.maxSpeed = std::max(0.0f, a.speed);
  // Both ranges grow with the agent: a radius of 0.3 gives 3.6 for noticing neighbours and 9 for
  // shortening the path.
  ap.collisionQueryRange = ap.radius * 12.0f;
  ap.pathOptimizationRange = ap.radius * 30.0f;
  ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                   DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  ap.obstacleAvoidanceType = 2;
  ap.separationWeight = 2.0f;
  ap.queryFilterType = 0;
  ap.userData = &a;
  // The raw values are noted, not the limited ones. TakeObjectChanges compares them with the
  // fields, and a radius of 0, limited to 0.05, would otherwise look changed at every step.
  a.appliedSpeed_ = a.speed;
  a.appliedAcceleration_ = a.acceleration;
  a.appliedRadius_ = a.radius;
  a.appliedHeight_ = a.height;
  return ap;
}

void NavigationService::Impl::WriteObject(NavMeshAgent& a, const float* pos) {
  SceneObject* o = a.object();
  o->SetPosition(glm::vec3(pos[0], pos[1], pos[2]));
  // Read back from the object, so that rounding in its transforms is not taken for a move made by
  // code.
  a.written_ = o->position();
  a.hasWritten_ = true;
}

bool NavigationService::Impl::Place(NavMeshAgent& a, const glm::vec3& at) {
  // The agent must not hold a slot already, or that one would stay occupied; callers remove it or
  // check the index first.
  if (!crowd) return false;
  float p[3];
  if (!Nearest(at, p, 4.0f)) {
    log::Warn("navigation: '" + a.name() + "' is not near the navigation mesh");
    return false;
  }
  const dtCrowdAgentParams ap = ParamsOf(a);
  // Negative when all kMaxAgents slots are taken.
  const int idx = crowd->addAgent(p, &ap);
  if (idx < 0) {
    log::Warn("navigation: no room for agent '" + a.name() + "' (at most " + std::to_string(kMaxAgents) + ")");
    return false;
  }
  a.crowdIndex_ = idx;
  a.velocity_ = glm::vec3(0.0f);
  WriteObject(a, p);
  // An agent that was walking when it lost its slot is sent on to the same target; any other one
  // is at its destination right here.
  if (a.hasRequest_ && a.moving_)
    Request(a);
  else {
    a.destination_ = glm::vec3(p[0], p[1], p[2]);
    a.moving_ = false;
    a.remaining_ = 0.0f;
  }
  return true;
}

void NavigationService::Impl::Remove(NavMeshAgent& a) {
  // moving_ and hasRequest_ are left alone on purpose of the callers: a Place right after this can
  // resume the walk, and those who want it ended clear them themselves.
  if (crowd && a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.velocity_ = glm::vec3(0.0f);
}

bool NavigationService::Impl::Request(NavMeshAgent& a) {
  // Needs a crowd and an agent with a slot; callers see to both.
  const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
  if (!ag || !ag->active) return false;
  float end[3];
  dtPolyRef endRef = Nearest(a.requested_, end);
  if (!endRef) {
    log::Warn("navigation: no walkable point near the destination of '" + a.name() + "'");
    return false;
  }
  dtPolyRef startRef = ag->corridor.getFirstPoly();
  if (!startRef) return false;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  // This path only shows how far the agent can get; the crowd plans its own once it has the
  // target.
  const dtStatus status = query->findPath(startRef, endRef, ag->npos, end, &filter, path, &n, kMaxPathPolys);
  if (dtStatusFailed(status) || n == 0) return false;
  // On a partial result the last polygon is the reachable one closest to the target, so the point
  // on it nearest to the target becomes the new end.
  if ((status & DT_PARTIAL_RESULT) && path[n - 1] != endRef) {
    // Out of reach: the nearest point that can be reached instead.
    float closest[3];
    if (dtStatusSucceed(query->closestPointOnPoly(path[n - 1], end, closest, nullptr))) {
      endRef = path[n - 1];
      dtVcopy(end, closest);
    }
  }
  if (!crowd->requestMoveTarget(a.crowdIndex_, endRef, end)) return false;
  a.destination_ = glm::vec3(end[0], end[1], end[2]);
  a.destinationRef_ = endRef;
  // More than a centimetre off counts as snapped. RebuildTiles uses this to send such agents again
  // when obstacles change.
  a.targetSnapped_ = glm::distance(a.destination_, a.requested_) > 0.01f;
  a.moving_ = true;
  a.sinceRequest_ = 0.0f;
  // A straight line for now; Arrive replaces it with the length along the path in the next step.
  a.remaining_ = glm::distance(glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]), a.destination_);
  return true;
}

float NavigationService::Impl::Remaining(const dtCrowdAgent& ag, const glm::vec3& destination) const {
  // The crowd knows only the next few corners, so beyond the last one the way is taken as
  // straight, which can come out too short. From (0,0,0) by corners (3,0,0) and (3,0,4) to a
  // destination at (3,0,10) it is 3 + 4 + 6 = 13.
  glm::vec3 prev(ag.npos[0], ag.npos[1], ag.npos[2]);
  float d = 0.0f;
  bool ended = false;
  for (int i = 0; i < ag.ncorners; ++i) {
    const glm::vec3 c(ag.cornerVerts[3 * i], ag.cornerVerts[3 * i + 1], ag.cornerVerts[3 * i + 2]);
    d += glm::distance(prev, c);
    prev = c;
    ended = (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) != 0;
  }
  if (!ended) d += glm::distance(prev, destination);
  return d;
}

// ---------------------------------------------------------------- one step

void NavigationService::Impl::Simulate(float dt) {
  if (!crowd || dt <= 0.0f) return;
  // Must precede the update: WriteObject below overwrites the positions, and a move made by code
  // would be lost.
  TakeObjectChanges();
  crowd->update(dt, nullptr);
  for (NavMeshAgent* a : agents) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
    if (!ag || !ag->active) continue;
    // No valid polygon is left under the agent. It gives up its slot and its object stays put; a
    // later SetDestination tries to place it again.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
      log::Warn("navigation: '" + a->name() + "' lost the navigation mesh");
      Remove(*a);
      a->moving_ = false;
      continue;
    }
    a->velocity_ = glm::vec3(ag->vel[0], ag->vel[1], ag->vel[2]);
    // Before WriteObject and Turn, because Arrive may shift the agent onto its destination and
    // sets its velocity to zero, which also ends the turning.
    if (a->moving_) Arrive(*a, *ag, dt);
    WriteObject(*a, ag->npos);
    if (a->updateRotation) Turn(*a, dt);
  }
}

// Before the crowd moves: objects moved from code warp their agents, and changed speeds, sizes
// and accelerations reach the crowd.
void NavigationService::Impl::TakeObjectChanges() {
  for (NavMeshAgent* a : agents) {
    if (a->crowdIndex_ < 0) continue;
    SceneObject* o = a->object();
    // Smaller shifts are not taken as warps; the next WriteObject overwrites them. After a warp
    // the agent keeps its destination, since Remove leaves the request in place.
    if (a->hasWritten_ && glm::distance(o->position(), a->written_) > kWarpDistance) {
      Remove(*a);
      Place(*a, o->position());
      continue;
    }
    if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAcceleration_ || a->radius != a->appliedRadius_ ||
        a->height != a->appliedHeight_) {
      const dtCrowdAgentParams ap = ParamsOf(*a);
      crowd->updateAgentParameters(a->crowdIndex_, &ap);
    }
  }
}

// A moving agent's way left, and its stop once it is there (or cannot get closer).
void NavigationService::Impl::Arrive(NavMeshAgent& a, dtCrowdAgent& ag, float dt) {
  a.remaining_ = Remaining(ag, a.destination_);
  // With a stoppingDistance of 0 there must still be a range that can be met.
  const float close = std::max(a.stoppingDistance, kArrival);
  const bool failed = ag.targetState == DT_CROWDAGENT_TARGET_FAILED;
  // Near a wall the steering holds an agent a little short of a destination on the mesh's
  // edge; once it has come to a stop there, it takes the last few centimetres in one go.
  a.sinceRequest_ += dt;
  // The quarter second spares an agent that has just been sent and is still gathering speed. At a
  // speed of 3.5, slower than 0.35 counts as standing; for very slow agents the limit does not
  // fall below 0.05.
  const bool stalled = a.sinceRequest_ > 0.25f && a.remaining_ <= std::max(close, ag.params.radius) &&
                       dtVlen(ag.vel) < 0.1f * std::max(0.5f, ag.params.maxSpeed);
  bool snapped = false;
  // The tile may have been rebuilt since the request, which makes the old reference invalid.
  if (stalled && a.remaining_ > close && query->isValidPolyRef(a.destinationRef_, &filter)) {
    const float dest[3] = {a.destination_.x, a.destination_.y, a.destination_.z};
    // Corridor and position have to move together, or the crowd would go on from the polygon the
    // agent has left.
    ag.corridor.reset(a.destinationRef_, dest);
    dtVcopy(ag.npos, dest);
    snapped = true;
  }
  if (a.remaining_ <= close || stalled || failed) {
    crowd->resetMoveTarget(a.crowdIndex_);
    // Actual, adjusted and desired velocity are all cleared, so the agent does not drift on.
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    a.velocity_ = glm::vec3(0.0f);
    a.moving_ = false;
    // With a stoppingDistance the true rest stays readable, and so it does after a failure.
    if (snapped || (!failed && a.stoppingDistance <= 0.0f)) a.remaining_ = 0.0f;
  }
}

void NavigationService::Impl::Turn(NavMeshAgent& a, float dt) {
  // On the ground plane, so v.y below is the world's z.
  const glm::vec2 v(a.velocity_.x, a.velocity_.z);
  // At a crawl the direction is mostly noise and the object would twitch.
  if (glm::length(v) < 0.1f) return;
  SceneObject* o = a.object();
  const glm::vec3 f = o->forward();
  const float current = std::atan2(f.x, f.z);
  const float target = std::atan2(v.x, v.y);
  // Brings the difference into -pi to pi, the shorter way round: from 170 to -170 degrees is -340,
  // which becomes 20.
  float delta = std::remainder(target - current, 2.0f * glm::pi<float>());
  // 360 degrees per second over a step of 0.02 s allows 7.2 degrees.
  const float maxTurn = glm::radians(std::max(0.0f, a.angularSpeed)) * dt;
  delta = std::clamp(delta, -maxTurn, maxTurn);
  // Built from the heading alone, so any tilt the object had is lost.
  o->SetRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
}

// ---------------------------------------------------------------- agents coming, going and sent

void NavigationService::Register(NavMeshAgent& agent) {
  // A second entry would take a second crowd slot for the same agent.
  if (std::find(impl_->agents.begin(), impl_->agents.end(), &agent) != impl_->agents.end()) return;
  impl_->agents.push_back(&agent);
  agent.service_ = this;
  agent.crowdIndex_ = -1;
  agent.hasWritten_ = false;
  agent.moving_ = false;
  agent.hasRequest_ = false;
  agent.destination_ = agent.object()->position();
  // No refresh here while a scene loads (it would be built once per agent), but the first agent
  // after frames without one finds the mesh as the obstacles stand now.
  if (impl_->refreshSkipped) impl_->Refresh(false);
  // If this fails the agent stays registered; the next crowd reset or SetDestination tries again.
  impl_->Place(agent, agent.object()->position());
}

void NavigationService::Unregister(NavMeshAgent& agent) {
  // The list holds plain pointers, so an agent has to come through here before it is destroyed.
  impl_->Remove(agent);
  std::erase(impl_->agents, &agent);
  agent.service_ = nullptr;
  agent.moving_ = false;
  agent.hasRequest_ = false;
}

bool NavigationService::SetDestination(NavMeshAgent& agent, const glm::vec3& target) {
  // Comes first because a full rebuild replaces the crowd and hands out new indices; the check
  // below must see the current one.
  impl_->Refresh(false);
  if (agent.crowdIndex_ < 0 && !impl_->Place(agent, agent.object()->position())) {
    log::Warn("navigation: '" + agent.name() + "' is not on the navigation mesh; SetDestination ignored");
    return false;
  }
  // Stored only now: a Place above would otherwise already have sent the agent off.
  agent.requested_ = target;
  agent.hasRequest_ = true;
  if (!impl_->Request(agent)) {
    agent.moving_ = false;
    return false;
  }
  return true;
}

void NavigationService::Stop(NavMeshAgent& agent) {
  if (impl_->crowd && agent.crowdIndex_ >= 0) {
    impl_->crowd->resetMoveTarget(agent.crowdIndex_);
    if (dtCrowdAgent* ag = impl_->crowd->getEditableAgent(agent.crowdIndex_)) {
      dtVset(ag->vel, 0, 0, 0);
      // The destination becomes the spot it stands on. The agent keeps its slot, so others still
      // steer around it.
      agent.destination_ = glm::vec3(ag->npos[0], ag->npos[1], ag->npos[2]);
    }
  }
  agent.moving_ = false;
  agent.hasRequest_ = false;
  agent.remaining_ = 0.0f;
  agent.velocity_ = glm::vec3(0.0f);
}

bool NavigationService::Warp(NavMeshAgent& agent, const glm::vec3& position) {
  impl_->Remove(agent);
  // Cleared before Place, which would otherwise send the agent from its new spot to the old
  // destination.
  agent.moving_ = false;
  agent.hasRequest_ = false;
  return impl_->Place(agent, position);
}

}  // namespace platform
