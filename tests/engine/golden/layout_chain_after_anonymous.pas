unit ChainAfterAnonymous;

interface

implementation

procedure Run;
begin
A := Items
.Where(
function(const I: Integer): Boolean
begin
Result := I > 0;
end)
.ToArray;
Items
.Where(
function(const I: Integer): Boolean
begin
Result := I > 0;
end)
.ToArray;
end;

end.
