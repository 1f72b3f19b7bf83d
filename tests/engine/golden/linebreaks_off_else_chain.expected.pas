unit LinebreaksOffElseChain;

interface

implementation

procedure Run;
begin
  if A then
    begin
      X;
    end else if B then
    begin
      Y;
    end else
      Z;
end;

end.
