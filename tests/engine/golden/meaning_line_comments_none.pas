unit MeaningComments;

interface

implementation

procedure P;
begin
  X; // /x
  Y; //   /y
  Z; /// doc
  W; // plain
end;

end.
