// Outlines of the hotspots a scene shows, drawn over a frame on the player's request.
#pragma once

namespace pf {

class Node;
class Renderer;

// Every hotspot node visible under root, as the box a touch hits: a translucent fill and a
// bright cyan edge two pixels wide.
void outlineHotspots(Renderer& renderer, const Node& root);

}  // namespace pf
