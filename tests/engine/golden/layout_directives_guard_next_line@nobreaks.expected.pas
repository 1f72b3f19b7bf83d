unit DirectivesGuardNextLine;

interface

implementation

procedure Traced;
begin
  if A then
    begin
      B;
    end;
  {$IFDEF DEBUG}
  Log('x');
  {$ENDIF DEBUG}
  C;
end;

procedure Joined(n: Integer);
begin
  if A then
    begin
      X;
    end else
      U := n;
  {$IFDEF DEBUG}
  Rec.nPhrase := n;
  {$ENDIF}
  C;
end;

end.
