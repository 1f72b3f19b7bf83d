unit CommentAfterEndElse;

interface

implementation

procedure Place(Node: TNode);
begin
  if Assigned(Node.Left) then
    begin
      Place(Node.Left);
    end else
    // node is the root
    if not Assigned(Node.Parent) then
      Root := Node
    else
      // a leaf
      { two comment lines }
      if Node.Leaf then
        begin
          Leaves.Add(Node);
        end else
        // an inner node
        begin
          Inner.Add(Node);
        end;
end;

end.
