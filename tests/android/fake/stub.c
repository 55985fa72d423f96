/* An empty source for the stand-in libraries: only their targets matter when configuring. */
